// `zelvora-pro --status`: the battery as the program sees it, for the shell
// and for scripts. Reads the battery once and the settings store read-only;
// writes nothing, starts no window, no sound and no thread of its own.
#pragma once

#include "platform/device/BatterySnapshot.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zvp {

class Config;
class UserDefaults;
struct AppPaths;
struct CommandLine;

// What the settings store remembers that the level shown depends on, and
// the full-cycle dates.
struct StoredBatteryRecords {
    // The unplugged estimate of the last draw: when, at which platform whole
    // percent, and the level it gave.
    double estimateUnixTime = 0;
    int estimatePlatformPercent = 0;
    int estimateLevel = 0;
    // The charging position saved last: when, its 5 % step and the percents above it.
    double resumeUnixTime = 0;
    int resumeLevel5Percent = 0;
    int resumeLevel1Percents = 0;
    // The last full cycle recorded (0: never), and its dates as the store
    // keeps them ("MM/dd/yy").
    double fullCycleLastCompletedUnixTime = 0;
    std::string fullCycleLastCompleted, fullCycleNextDue;
};

// The records as the program loads them, out-of-range figures read as 0.
StoredBatteryRecords readStoredBatteryRecords(const UserDefaults& store);

// The level the main screen would show now, by its rule (shownLevelRule)
// for a program past its first minute, without drawing anything new:
//  - full: 100;
//  - charging, in a charge the program tracks (at 95 % or less, or resumed
//    from a position saved less than ten minutes ago at this 5 % step): the
//    resumed level, else the platform whole percent;
//  - otherwise (unplugged, or charging above 95 %): 100 from 99 % up, else
//    the remembered estimate while it holds (ten minutes from its draw at
//    this platform level), else the platform whole percent.
// None when the battery does not know its level.
std::optional<int> shownLevelNow(const BatteryReading& reading, const StoredBatteryRecords& records, double now);

enum class TimeSource {
    None,     // no time: full, or unplugged and the battery gives none
    Battery,  // the battery's own estimate
    Profile,  // charging at the device profile's rate
    Rate,     // this computer: its battery's energy (left or missing) over its rate
};

// What the status says of this computer when its profile is in use, each
// figure none when not known.
struct ComputerStatus {
    std::string name;
    std::optional<int> healthPercent, chargeCycles;
    std::optional<double> capacityWh;
    std::optional<double> drawWatts, chargeWatts;  // the reading's rate, as the meter believes it
};

struct BatteryStatus {
    std::string source;
    BatteryReading reading;
    std::optional<int> shownLevel;
    std::optional<int64_t> secondsToFull, secondsToEmpty;
    TimeSource timeSource = TimeSource::None;
    std::optional<std::string> fullCycleLastCompleted, fullCycleNextDue;  // none until the first record
    bool fullCycleDue = false;
    std::optional<ComputerStatus> computer;  // with this computer's profile
};

// The status of a snapshot now. The time is the battery's own estimate;
// without one, while charging, the countdown the charging dashboard starts
// from at secondsToCharge1Percent (the topping charge's at 100 %), and
// unknown for a device without a charging rate or while unplugged.
BatteryStatus batteryStatus(const BatterySnapshot& snapshot, const StoredBatteryRecords& records,
                            int secondsToCharge1Percent, double now);
// The status with this computer's profile: the time as its countdown and
// remaining times take it (the battery's own estimate, else its energy over
// its rate, this one reading's: nothing is smoothed), and its facts.
BatteryStatus thisComputerStatus(const BatterySnapshot& snapshot, const StoredBatteryRecords& records,
                                 const std::string& name, double now);

// "charging 42 %, full in 1:23:45", "unplugged 87 %, empty in 4:05:00",
// "unplugged 87 %", "full 100 %"; "unknown" when the battery knows neither
// its level nor its state. This computer's facts follow in brackets:
// "(Dell XPS 13 9310: 50.0 Wh, health 83 %, 312 cycles, 9.5 W)"; the
// simulator's line ends in " (simulated)".
std::string statusLine(const BatteryStatus& status);
// One JSON object, keys in lower camel case (listed in the README).
std::string statusJson(const BatteryStatus& status);

// --status [--json]: prints the status; returns 0, or 1 with a message on
// standard error when no battery could be read (or standard output failed).
int runStatus(const CommandLine& cl, const AppPaths& paths, const Config& config);

}  // namespace zvp
