/*
 * Turns one battery reading and the stored records into a status and prints it as a line of text
 * or as JSON. runStatus drives the work: it takes the snapshot, loads the records, and picks
 * batteryStatus for a device profile or thisComputerStatus for this computer's own battery. The
 * second starts from the result of the first and replaces its times. Both formatters see nothing
 * but the finished BatteryStatus, so a new figure has to be filled in there and then added to each
 * of them.
 */
#include "app/StatusReport.h"

#include "app/BatteryRules.h"
#include "app/CommandLine.h"
#include "app/DefaultDeviceTexts.h"
#include "app/DeviceProfile.h"
#include "app/SettingsKeys.h"
#include "app/SimulatedBattery.h"
#include "app/ThisComputer.h"
#include "platform/device/BatteryMeter.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace zvp {

namespace {

// 1:23:45; hours as many as there are.
std::string duration(int64_t seconds) {
    // 5025 seconds: 5025 / 3600 is 1 hour, 5025 / 60 is 83 and 83 % 60 leaves 23 minutes, 5025 %
    // 60 leaves 45 seconds, so "1:23:45".
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02d:%02d", static_cast<long long>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
}

// Keeps "not known" apart from a real 0 in the JSON: an empty optional becomes null.
template <typename T>
Json orNull(const std::optional<T>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// A figure to `places` decimals: 9.499999 is 9.5.
Json rounded(const std::optional<double>& value, int places) {
    if (!value) return Json(nullptr);
    const double scale = std::pow(10.0, places);
    return Json(std::round(*value * scale) / scale);
}

// The format has to take exactly one double, as "%.1f Wh" does.
std::string decimals(double value, const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

TimeSource timeSourceOf(MeasuredTime::Origin origin) {
    return origin == MeasuredTime::Origin::Battery ? TimeSource::Battery : TimeSource::Rate;
}

}  // namespace

// Missing date texts become empty strings here; batteryStatus passes the dates on only when the
// last-completed time is not 0, so that time decides whether they count.
StoredBatteryRecords readStoredBatteryRecords(const UserDefaults& store) {
    auto integer = [&store](const char* key) { return int(store.integerForKey(key)); };
    StoredBatteryRecords r;
    r.estimateUnixTime = double(store.integerForKey(key::lastTimeAppOpenedWhileNotChargingUnixTime));
    r.estimatePlatformPercent = integer(key::lastTimeAppOpenedWhileNotChargingBatteryLevel1);
    r.estimateLevel = integer(key::lastTimeAppOpenedWhileNotChargingBatteryLevelAdjusted1);
    r.resumeUnixTime = double(store.integerForKey(key::lastTimeAppOpenedWhileChargingUnixTime));
    r.resumeLevel5Percent = integer(key::lastTimeAppOpenedWhileChargingBatteryLevel5Percent);
    r.resumeLevel1Percents = integer(key::lastTimeAppOpenedWhileChargingBatteryLevel1Percent);
    int secondsInPercent = 0;  // the resumed tenths: no part of the whole-percent level
    // Corrects the two resume figures in place, so it has to follow their reads and precede any
    // use of them by shownLevelNow.
    bringResumeRecordIntoRange(r.resumeLevel5Percent, r.resumeLevel1Percents, secondsInPercent);
    r.fullCycleLastCompletedUnixTime = double(store.integerForKey(key::fullChargeLastCompletedUnix));
    r.fullCycleLastCompleted = store.stringForKey(key::fullChargeLastCompletedString).value_or("");
    r.fullCycleNextDue = store.stringForKey(key::fullChargeNextDueString).value_or("");
    return r;
}

// Works in three steps: settle the cases that need no rule, describe the situation to
// shownLevelRule, then turn the rule it names into a number.
std::optional<int> shownLevelNow(const BatteryReading& reading, const StoredBatteryRecords& records, double now) {
    // Tested before the level, so a full battery shows 100 even when it reports no level.
    if (reading.state == BatteryState::Full) return 100;
    const float level = platformLevelOf(reading.level);
    // A negative level means the battery does not know it; no stored estimate stands in for it.
    if (level < 0) return std::nullopt;
    const int wholePercent = platformWholePercentOf(level);
    const bool charging = reading.state == BatteryState::Charging;
    // The stored charging position counts only while charging, so an unplugged battery never takes
    // the resumed level.
    const bool resumes =
        charging && chargingResumeApplies(now, records.resumeUnixTime, records.resumeLevel5Percent, level);
    // The program as it runs past its first minute: a charge is tracked when
    // it is plugged in at a tracked level or resumed.
    const ShownLevelSituation situation{.platformLevel = level,
                                        .chargeTracked = charging && (resumes || isTrackedChargeLevel(level)),
                                        .resumeApplies = resumes,
                                        .pastFirstMinute = true};
    // For a resumed charge the stored single percents go on top of the platform's figure: 45 with
    // 3 stored gives 48. The Estimate case leaves the switch because it still has to be checked
    // for age and level below.
    switch (shownLevelRule(situation)) {
    case ShownLevelRule::ResumedCharge: return wholePercent + records.resumeLevel1Percents;
    case ShownLevelRule::PlatformPercent: return wholePercent;
    case ShownLevelRule::Full: return 100;
    case ShownLevelRule::Estimate: break;
    }
    // Nothing new is drawn: without an estimate that holds, the platform whole percent.
    if (unpluggedEstimateHolds(now, records.estimateUnixTime, records.estimatePlatformPercent, level))
        return records.estimateLevel;
    return wholePercent;
}

// The level and the cycle dates do not depend on the time source; only the two times and
// timeSource do. At most one of the times is set.
BatteryStatus batteryStatus(const BatterySnapshot& snapshot, const StoredBatteryRecords& records,
                            int secondsToCharge1Percent, double now) {
    BatteryStatus status;
    status.source = snapshot.source;
    status.reading = snapshot.sample.reading;
    status.shownLevel = shownLevelNow(status.reading, records, now);

    const BatteryTime& time = snapshot.sample.time;
    const float level = platformLevelOf(status.reading.level);
    // The battery's own estimate wins over the profile's rate. With neither an estimate nor a
    // positive rate and a known level, the time stays none and timeSource stays None.
    if (status.reading.state == BatteryState::Charging) {
        if (time.toFullSeconds) {
            status.secondsToFull = time.toFullSeconds;
            status.timeSource = TimeSource::Battery;
        } else if (secondsToCharge1Percent > 0 && level >= 0) {
            // From 100 % on the topping charge is all that is left.
            status.secondsToFull = level >= 100.0f
                                       ? kSecondsInToppingCharge
                                       : remainingChargeSecondsPreToppingCharge(secondsToCharge1Percent, level);
            status.timeSource = TimeSource::Profile;
        }
    } else if (status.reading.state != BatteryState::Full && time.toEmptySeconds) {
        // Reached for each state but Charging and Full, so a battery of unknown state can report a
        // time to empty too.
        status.secondsToEmpty = time.toEmptySeconds;
        status.timeSource = TimeSource::Battery;
    }

    // As the charging dashboard shows them: the stored dates once a cycle has been recorded.
    if (records.fullCycleLastCompletedUnixTime != 0) {
        status.fullCycleLastCompleted = records.fullCycleLastCompleted;
        status.fullCycleNextDue = records.fullCycleNextDue;
    }
    // Asked even when no cycle has been recorded; the time passed is then 0.
    status.fullCycleDue = isFullCycleDue(now, records.fullCycleLastCompletedUnixTime);
    return status;
}

BatteryStatus thisComputerStatus(const BatterySnapshot& snapshot, const StoredBatteryRecords& records,
                                 const std::string& name, double now) {
    // The rate of 0 switches off the profile countdown, which belongs to other devices. What is
    // kept from this call is the source, reading, shown level and cycle fields.
    BatteryStatus status = batteryStatus(snapshot, records, 0, now);
    // One reading through the meter's rules: a rate it would not believe is none.
    BatteryMeter meter;
    // The measurement and both rates below are read from the meter, so the sample has to go in
    // first. The meter is new on each call, which is why the rates rest on this one reading.
    meter.take(snapshot.sample, 0, now);
    const BatteryMeasurement& m = meter.latest();
    // Clears what batteryStatus took from the battery. Otherwise its time would remain whenever
    // timeToFull or timeToEmpty gives none.
    status.secondsToFull = status.secondsToEmpty = std::nullopt;
    status.timeSource = TimeSource::None;
    const BatteryState state = status.reading.state;
    if (state == BatteryState::Charging) {
        if (const std::optional<MeasuredTime> time = timeToFull(m, meter.chargeWatts())) {
            status.secondsToFull = time->seconds;
            status.timeSource = timeSourceOf(time->origin);
        }
    } else if (state != BatteryState::Full) {
        if (const std::optional<MeasuredTime> time = timeToEmpty(m, meter.drawWatts())) {
            status.secondsToEmpty = time->seconds;
            status.timeSource = timeSourceOf(time->origin);
        }
    }
    // Filled by position, in the order ComputerStatus declares its members. Health and cycles
    // share a type, and so do the two rates, so a swapped pair would still compile.
    status.computer = ComputerStatus{name,          batteryHealthPercent(m), chargeCycles(m), batteryCapacityWh(m),
                                     meter.drawWatts(), meter.chargeWatts()};
    return status;
}

std::string statusLine(const BatteryStatus& status) {
    const BatteryReading& r = status.reading;
    // A known level is enough for a full line: unknown state at 42 % reads "unplugged 42 %".
    if (r.state == BatteryState::Unknown && !status.shownLevel) return "unknown";
    // The program counts a battery of unknown state as unplugged.
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a short literal joined to a string here.
    std::string line = batteryStateName(r.state == BatteryState::Unknown ? BatteryState::Unplugged : r.state);
    if (status.shownLevel) {
        line += ' ';
        line += std::to_string(*status.shownLevel);
        line += " %";
    }
    if (status.secondsToFull) line += ", full in " + duration(*status.secondsToFull);
    if (status.secondsToEmpty) line += ", empty in " + duration(*status.secondsToEmpty);
    if (const std::optional<ComputerStatus>& computer = status.computer) {
        std::string facts;
        // Puts the comma before each fact but the first, so a missing figure leaves no stray
        // separator.
        auto add = [&facts](const std::string& fact) { facts += (facts.empty() ? "" : ", ") + fact; };
        if (computer->capacityWh) add(decimals(*computer->capacityWh, "%.1f Wh"));
        if (computer->healthPercent) add("health " + std::to_string(*computer->healthPercent) + " %");
        if (computer->chargeCycles) add(std::to_string(*computer->chargeCycles) + " cycles");
        // One rate is printed at most: the draw if known, else the charging rate. The state at the
        // start of the line tells the direction.
        if (const std::optional<double> watts = computer->drawWatts ? computer->drawWatts : computer->chargeWatts)
            add(decimals(*watts, "%.1f W"));
        // The name stands even when no figure is known; the colon appears only with facts after
        // it.
        line += " (" + computer->name + (facts.empty() ? "" : ": " + facts) + ")";
    }
    if (isSimulatedBattery(status.source)) line += kSimulatedBatteryStatusMark;
    return line;
}

// Unknown figures are written as null rather than left out, so a script finds the same keys each
// time; only the computer's block at the end is conditional. A level that is negative or not
// finite is null as well.
std::string statusJson(const BatteryStatus& status) {
    const BatteryReading& r = status.reading;
    Json object = Json::object();
    object.set("source", status.source);
    // A fraction of at most four places: single precision's 0.419999987 is 0.42.
    object.set("levelFraction", r.level >= 0 && std::isfinite(r.level)
                                    ? Json(std::round(double(r.level) * 1e4) / 1e4)
                                    : Json(nullptr));
    // The state as read: unlike statusLine, an unknown state is not turned into unplugged here.
    object.set("state", batteryStateName(r.state));
    object.set("shownLevel", orNull(status.shownLevel));
    object.set("secondsToFull", orNull(status.secondsToFull));
    object.set("secondsToEmpty", orNull(status.secondsToEmpty));
    // TimeSource::None ends as a null pointer, which is why the line below tests it before making
    // a Json of it. A new TimeSource value needs its own branch here, or it is reported as null.
    const char* source = status.timeSource == TimeSource::Battery   ? "battery"
                         : status.timeSource == TimeSource::Profile ? "profile"
                         : status.timeSource == TimeSource::Rate    ? "rate"
                                                                    : nullptr;
    object.set("timeSource", source ? Json(source) : Json(nullptr));
    object.set("fullCycleLastCompleted", orNull(status.fullCycleLastCompleted));
    object.set("fullCycleNextDue", orNull(status.fullCycleNextDue));
    object.set("fullCycleDue", status.fullCycleDue);
    object.set("simulated", isSimulatedBattery(status.source));
    // These keys appear only with this computer's profile, so "profile" also tells a script
    // whether to expect the others.
    if (const std::optional<ComputerStatus>& computer = status.computer) {
        object.set("profile", "this computer");
        object.set("name", computer->name);
        object.set("healthPercent", orNull(computer->healthPercent));
        object.set("chargeCycles", orNull(computer->chargeCycles));
        object.set("capacityWh", rounded(computer->capacityWh, 1));
        object.set("drawWatts", rounded(computer->drawWatts, 2));
        object.set("chargeWatts", rounded(computer->chargeWatts, 2));
    }
    return object.dump();
}

// Reads the battery before opening the store, so a failed reading ends the run without touching
// the settings.
int runStatus(const CommandLine& cl, const AppPaths& paths, const Config& config) {
    std::string why;
    const std::optional<BatterySnapshot> snapshot = readBatteryOnce(cl.battery, &why);
    if (!snapshot) {
        std::fprintf(stderr, "zelvora-pro: cannot read the battery: %s\n", why.c_str());
        return 1;
    }
    // Read-only: nothing is created or changed, and a store another process
    // keeps locked is not waited for long (it says so; the records then read as none).
    StoreOptions options;
    options.access = StoreOptions::Access::ReadOnly;
    options.busyTimeoutMs = 200;
    options.busyAttempts = 1;
    const std::unique_ptr<UserDefaults> store = UserDefaults::open(paths.storeFile, options);

    // Taken once and passed to either status function, so the ages of all records are measured
    // from the same moment. A time given on the command line replaces the clock.
    const double now = cl.now.value_or(RealClock().wallSeconds());
    const StoredBatteryRecords records = readStoredBatteryRecords(*store);
    BatteryStatus status;
    if (thisComputerProfileApplies(snapshot->sample.measurement, isModelChosen(cl, config))) {
        status = thisComputerStatus(*snapshot, records, computerNameShown(computerNameText(cl, config)), now);
    } else {
        // The device table gives seconds for 5 percent, while batteryStatus counts by 1 percent,
        // hence the conversion on the next line.
        const ActivityRates rates = activityRatesOf(modelText(cl, config), machineText(cl, config));
        status = batteryStatus(*snapshot, records, secondsToCharge1PercentOf(rates.secondsToCharge5Percent), now);
    }
    const std::string text = cl.json ? statusJson(status) : statusLine(status);
    std::printf("%s\n", text.c_str());
    // printf may only have filled a buffer. Flushing here brings out a full disk or a closed
    // output while the exit status can still report it, and ferror catches a write that had
    // already failed.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "zelvora-pro: cannot write standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

}  // namespace zvp
