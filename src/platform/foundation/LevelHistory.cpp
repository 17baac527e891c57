/*
 * Reduces battery samples in any order to a bounded number of points over a stretch of time. One
 * pass sorts the samples into equal spans, and both public reductions work from those sums: one
 * drops the empty spans, the other fills them from the last reading while it is recent enough.
 * Nothing is kept between calls.
 */
#include "platform/foundation/LevelHistory.h"

#include <algorithm>
#include <cmath>

namespace zvp {

namespace {

constexpr double kSecondsPerDay = 86400;

// The samples of one span of time, summed up.
struct Span {
    double levelSum = 0, timeSum = 0;
    size_t count = 0;
    bool anyCharging = false;
    LevelSample last;  // the latest of them
};

// The samples of [from, to] gathered into `count` equal spans; none for an
// empty time or no spans.
std::vector<Span> spansOf(const std::vector<LevelSample>& samples, double from, double to, size_t count) {
    // Written as !(to > from) so that a NaN bound is refused as well.
    if (count == 0 || !(to > from) || !std::isfinite(from) || !std::isfinite(to)) return {};
    std::vector<Span> spans(count);
    const double width = (to - from) / double(count);
    for (const LevelSample& s : samples) {
        if (!(s.unixTime >= from && s.unixTime <= to)) continue;  // NaN too
        // From 0 to 100 in 4 spans the width is 25: time 60 falls in span 2, while time 100 would
        // give 4, past the end, and is held to span 3.
        Span& span = spans[std::min(count - 1, size_t((s.unixTime - from) / width))];
        span.levelSum += s.percent;
        span.timeSum += s.unixTime;
        span.anyCharging = span.anyCharging || s.charging();
        // Input may be unsorted, so times are compared; of equal times the later in the list wins.
        if (span.count == 0 || s.unixTime >= span.last.unixTime) span.last = s;
        span.count += 1;
    }
    return spans;
}

// The span must hold a sample, or this divides zero by zero.
float meanLevel(const Span& span) { return float(span.levelSum / double(span.count)); }

}  // namespace

// Rounds down, not toward zero, so one second before 1970 is day -1 rather than 0.
int64_t dayOfUnixTime(double unixTime) { return int64_t(std::floor(unixTime / kSecondsPerDay)); }

std::vector<LevelSample> thinnedSamples(const std::vector<LevelSample>& samples, double from, double to,
                                        size_t count) {
    std::vector<LevelSample> thinned;
    for (const Span& span : spansOf(samples, from, to, count)) {
        if (span.count == 0) continue;
        const int state = span.anyCharging ? LevelSample::kChargingStateNumber : span.last.stateNumber;
        thinned.push_back({span.timeSum / double(span.count), meanLevel(span), state});
    }
    return thinned;
}

std::vector<std::optional<LevelColumn>> levelColumns(const std::vector<LevelSample>& samples, double from, double to,
                                                     size_t columns, double maxGapSeconds) {
    const std::vector<Span> spans = spansOf(samples, from, to, columns);
    std::vector<std::optional<LevelColumn>> result(spans.size());
    if (spans.empty()) return result;

    // The reading the level holds from: the last one before the first span.
    std::optional<LevelSample> held;
    // Looks through the whole list, as the samples need not be in time order.
    for (const LevelSample& s : samples)
        if (s.unixTime < from && (!held || s.unixTime > held->unixTime)) held = s;

    const double width = (to - from) / double(columns);
    for (size_t i = 0; i < spans.size(); ++i) {
        const Span& span = spans[i];
        if (span.count > 0) {
            result[i] = LevelColumn{meanLevel(span), span.anyCharging};
            // Later empty columns continue from the actual last reading, not from this column's
            // mean.
            held = span.last;
        } else if (held && from + double(i) * width - held->unixTime <= maxGapSeconds) {
            // The gap runs to the column's start: with from 0, width 60, a reading at 50 and a
            // limit of 100, column 2 (120, 70 after) is filled and column 3 (180, 130 after) stays
            // empty.
            result[i] = LevelColumn{held->percent, held->charging()};
        }
    }
    return result;
}

}  // namespace zvp
