/*
 * Takes a single battery sample without starting a source. UPower and sysfs are read through their
 * static one-shot functions, while the remaining kinds go to makeBatterySource, whose new object
 * is asked for its current sample and then dropped. Reasons for failure gather in a local text
 * that reaches the caller only when there is no snapshot.
 */
#include "platform/device/BatterySnapshot.h"

#include "platform/device/SysfsBatterySource.h"
#include "platform/device/UPowerBatterySource.h"

namespace zvp {

namespace {

std::optional<BatterySnapshot> readSysfs(const std::string& folder, const BatteryOptions& options,
                                         std::string* failure) {
    // Tested first so that a folder without a battery becomes a failure, not a sample. The failure
    // pointer must not be null here; readBatteryOnce passes its own strings.
    if (!SysfsBatterySource::available(folder)) {
        *failure = "no battery in " + folder;
        return std::nullopt;
    }
    return BatterySnapshot{"sysfs", SysfsBatterySource::sample(folder, productNameFile(options))};
}

std::optional<BatterySnapshot> readUPower(std::string* failure) {
    std::optional<BatterySample> sample = UPowerBatterySource::readOnce(failure);
    if (!sample) return std::nullopt;
    return BatterySnapshot{"upower", *sample};
}

}  // namespace

std::optional<BatterySnapshot> readBatteryOnce(const BatteryOptions& options, std::string* failure) {
    std::string why;
    std::optional<BatterySnapshot> snapshot;
    if (options.kind == "auto") {
        std::string upowerWhy, sysfsWhy;
        snapshot = readUPower(&upowerWhy);
        if (!snapshot) snapshot = readSysfs(options.sysfsFolder, options, &sysfsWhy);
        if (!snapshot) why = "no battery found: " + upowerWhy + "; " + sysfsWhy;
    } else if (options.kind == "upower") {
        snapshot = readUPower(&why);
    } else if (options.kind == "sysfs") {
        // The prefix "sysfs:" is six characters long; with no folder after it the kind falls
        // through to makeBatterySource, which rejects it as unknown.
        snapshot = readSysfs(options.sysfsFolder, options, &why);
    } else if (options.kind.starts_with("sysfs:") && options.kind.size() > 6) {
        snapshot = readSysfs(options.kind.substr(6), options, &why);
    } else if (std::unique_ptr<BatterySource> source = makeBatterySource(options, &why)) {
        // The simulated and scripted batteries hold their first reading from the start.
        snapshot = BatterySnapshot{source->name(), source->currentSample()};
    }
    if (!snapshot && failure) *failure = why;
    return snapshot;
}

}  // namespace zvp
