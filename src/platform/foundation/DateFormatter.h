// Dates as text, by the patterns of the Unicode date format ("MM/dd/yy"
// gives "12/18/26"), in the local time zone: TZ is read again at every call.
// The program formats points in time of its Clock (wallSeconds()), so a
// headless run on a virtual clock gets the same texts every time.
//
// Fields: y or yyyy the year, yy its last two digits; M, MM the month as a
// number (MM with a leading zero), MMM "Dec", MMMM "December"; d, dd the
// day; EEE "Thu", EEEE "Thursday"; H, HH the hour 0-23; h, hh the hour 1-12;
// m, mm minutes; s, ss seconds; a "AM" or "PM". Text in single quotes is
// copied as it stands ('' is a quote), and so is every other character.
// English names, as the program shows them everywhere.
#pragma once

#include <string>

namespace zvp {

class DateFormatter {
public:
    explicit DateFormatter(std::string pattern = {}) : pattern_(std::move(pattern)) {}

    void setDateFormat(std::string pattern) { pattern_ = std::move(pattern); }
    const std::string& dateFormat() const { return pattern_; }

    // The local date and time of a Unix time (seconds, fraction ignored);
    // empty for a time that is not finite or out of range.
    std::string stringFromDate(double unixSeconds) const;

private:
    std::string pattern_;
};

}  // namespace zvp
