/*
 * Turns a Unix time into local calendar fields once, then walks the pattern from left to right.
 * Quoted text and characters other than ASCII letters are copied, while each run of one letter
 * becomes a single field whose length picks the form. The month and weekday tables are indexed
 * directly by the tm fields, so their order must stay as it is.
 */
#include "platform/foundation/DateFormatter.h"

#include <cmath>
#include <ctime>

namespace zvp {

namespace {

constexpr const char* kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kWeekdays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// value in decimal, with leading zeros up to width digits.
std::string padded(long value, size_t width) {
    // The sign is taken off first so that the zeros go between it and the digits: -5 at width 2
    // gives "-05".
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

// One field: `letter` repeated `count` times.
std::string field(char letter, size_t count, const std::tm& t) {
    const auto number = [count](long value) { return padded(value, count >= 2 ? 2 : 1); };
    switch (letter) {
        case 'y': {
            const long year = long(t.tm_year) + 1900;
            // Only a count of exactly two shortens the year: 2026 gives "26" for yy, "2026" for y
            // and "02026" for yyyyy.
            return count == 2 ? padded(year % 100, 2) : padded(year, count);
        }
        case 'M':
            if (count >= 4) return kMonths[t.tm_mon];
            if (count == 3) return std::string(kMonths[t.tm_mon]).substr(0, 3);
            return number(t.tm_mon + 1);
        case 'd': return number(t.tm_mday);
        case 'E': return count >= 4 ? kWeekdays[t.tm_wday] : std::string(kWeekdays[t.tm_wday]).substr(0, 3);
        case 'H': return number(t.tm_hour);
        // Midnight (0) and noon (12) both show as 12; 13 shows as 1.
        case 'h': return number(t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12);
        case 'm': return number(t.tm_min);
        case 's': return number(t.tm_sec);
        case 'a': return t.tm_hour < 12 ? "AM" : "PM";
        default: return std::string(count, letter);  // not a field of ours: as written
    }
}

}  // namespace

std::string DateFormatter::stringFromDate(double unixSeconds) const {
    // The bound also keeps the cast to time_t below within range.
    if (!std::isfinite(unixSeconds) || std::fabs(unixSeconds) > 1e15) return {};
    // Rounds down, also before 1970: -0.5 belongs to second -1, where a plain cast would give 0.
    const std::time_t seconds = std::time_t(std::floor(unixSeconds));
    // localtime_r reads TZ only once unless asked again; the user may have changed it.
    tzset();
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return {};

    std::string out;
    const std::string& p = pattern_;
    for (size_t i = 0; i < p.size();) {
        const char c = p[i];
        if (c == '\'') {
            if (i + 1 < p.size() && p[i + 1] == '\'') {  // '' is one quote
                out += '\'';
                i += 2;
                continue;
            }
            // Copies up to the closing quote, taking a doubled quote inside as one. Without a
            // closing quote the rest of the pattern is literal, and i ends past the size, which
            // ends the loop.
            size_t end = i + 1;
            for (; end < p.size(); ++end) {
                if (p[end] != '\'') {
                    out += p[end];
                } else if (end + 1 < p.size() && p[end + 1] == '\'') {
                    out += '\'';
                    ++end;
                } else {
                    break;
                }
            }
            i = end + 1;
            continue;
        }
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            size_t count = 1;
            while (i + count < p.size() && p[i + count] == c) ++count;
            out += field(c, count, local);
            i += count;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

}  // namespace zvp
