/*
 * Converts fixed Unix times to text under several time zones and compares the results with
 * literals. The zone reaches the formatter through the TZ variable, which belongs to the whole
 * process, so the fixture records it before a test and restores it afterwards. A test calls use()
 * before it formats, or the result would depend on the machine's own zone.
 */
#include "platform/foundation/DateFormatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

using namespace zvp;

namespace {

// Sets TZ for one test and puts the old value back.
struct TimeZone : ::testing::Test {
    std::optional<std::string> saved;
    void SetUp() override {
        // An unset TZ leaves saved empty, so TearDown removes the variable instead of setting it
        // to an empty text. The copy is needed because setenv may invalidate the pointer getenv
        // gave.
        if (const char* tz = std::getenv("TZ")) saved = tz;
    }
    void TearDown() override {
        if (saved)
            setenv("TZ", saved->c_str(), 1);
        else
            unsetenv("TZ");
    }
    static void use(const char* tz) { setenv("TZ", tz, 1); }
};

// Rules written out, so that no time zone database is needed.
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";
constexpr const char* kLosAngeles = "PST8PDT,M3.2.0,M11.1.0";

}  // namespace

TEST_F(TimeZone, FormatsTheLocalDateOfTheZoneInForceAtEachCall) {
    struct Case {
        const char* tz;
        double unix;
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {"UTC0", 1'766'000'000, "MM/dd/yy", "12/17/25"},
        {"UTC0", 1'734'500'000.9, "MM/dd/yy HH:mm:ss", "12/18/24 05:33:20"},  // the fraction is dropped
        {kNewYork, 1'734'500'000, "MM/dd/yy", "12/18/24"},
        {kLosAngeles, 1'734'500'000, "MM/dd/yy", "12/17/24"},              // still the day before there
        {kNewYork, 1'751'500'000, "MM/dd/yy HH:mm", "07/02/25 19:46"},     // summer time
        {"UTC0", 1'766'000'000, "EEEE, MMMM d, yyyy h:mm a", "Wednesday, December 17, 2025 7:33 PM"},
        {"UTC0", 1'766'000'000, "EEE MMM dd", "Wed Dec 17"},
        {"UTC0", 0, "M/d/y hh a", "1/1/1970 12 AM"},
        {"UTC0", 1'766'000'000, "'Due' MM/dd 'o''clock' '' Q", "Due 12/17 o'clock ' Q"},
        {"UTC0", 1'766'000'000, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tz) + " " + c.pattern);
        // 1'734'500'000 is 05:33:20 UTC on December 18; eight hours earlier it is 21:33:20 on the
        // 17th, hence the Los Angeles row.
        use(c.tz);
        EXPECT_EQ(DateFormatter(c.pattern).stringFromDate(c.unix), c.text);
    }
}

TEST_F(TimeZone, ATimeThatIsNotAPointGivesNoText) {
    use("UTC0");
    const DateFormatter f("MM/dd/yy");
    EXPECT_EQ(f.stringFromDate(NAN), "");
    EXPECT_EQ(f.stringFromDate(INFINITY), "");
    // 1e300 is finite, so a test for finiteness alone would not stop it.
    EXPECT_EQ(f.stringFromDate(1e300), "");
}
