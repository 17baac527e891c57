// The battery's level over time as the program keeps and shows it: a sample
// of the level and state, a day's record of the battery's health, and how
// many samples become as many points as a graph or a listing has room for.
// The samples come from the program's own readings or from a service that
// keeps a history of its own (UPower); neither is trusted to be few, sorted
// or evenly spaced.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zvp {

struct LevelSample {
    double unixTime = 0;
    float percent = 0;    // 0..100
    int stateNumber = 0;  // the battery's state as the trace prints it: 0 unknown, 1 unplugged, 2 charging, 3 full

    bool charging() const { return stateNumber == kChargingStateNumber; }
    static constexpr int kChargingStateNumber = 2;

    bool operator==(const LevelSample&) const = default;
};

// What the battery held on one day: its capacity, its design capacity and
// its charge cycles, as it reported them.
struct HealthRecord {
    int64_t day = 0;        // days since 1970-01-01, UTC
    double fullWh = 0;      // above 0
    double designWh = 0;    // 0: not known
    std::optional<int> cycles;

    bool operator==(const HealthRecord&) const = default;
};

// The day of a Unix time, as HealthRecord counts days.
int64_t dayOfUnixTime(double unixTime);

// At most `count` samples for the samples of [from, to]: each of `count`
// equal spans of that time gives the mean of its samples' levels and times,
// charging when any of them was and otherwise in the state of its last one.
// Samples outside the time are left out; the result is in time order.
std::vector<LevelSample> thinnedSamples(const std::vector<LevelSample>& samples, double from, double to,
                                        size_t count);

// One column of a graph of the level.
struct LevelColumn {
    float percent = 0;
    bool charging = false;

    bool operator==(const LevelColumn&) const = default;
};

// The level in each of `columns` equal spans of [from, to): the mean of the
// samples in it, charging when any of them was. A span without samples keeps
// the level of the last sample before it while that lies at most
// maxGapSeconds back (the level holds between readings), and has none
// beyond (nothing read: the program or the machine was off). A sample
// before `from` counts as the last one before the first span.
std::vector<std::optional<LevelColumn>> levelColumns(const std::vector<LevelSample>& samples, double from, double to,
                                                     size_t columns, double maxGapSeconds);

}  // namespace zvp
