/*
 * Turns the kind in the options into a battery source that is made but not yet started; the caller
 * owns it. A named kind is made without checking that its battery exists, and only "auto" probes
 * the system, in a fixed order that ends at the simulator. So a null result means an unknown kind,
 * never a missing battery.
 */
#include "platform/device/BatterySources.h"

#include "platform/device/ScriptBatterySource.h"
#include "platform/device/SimulatedBatterySource.h"
#include "platform/device/SysfsBatterySource.h"
#include "platform/device/UPowerBatterySource.h"
#include "platform/foundation/Log.h"

namespace zvp {

std::string productNameFile(const BatteryOptions& options) { return options.dmiFolder + "/product_name"; }

namespace {
// Shared by "sysfs", "sysfs:DIR" and "auto", so the product name file and the choice between timer
// and kernel events are the same for all three.
std::unique_ptr<BatterySource> makeSysfsSource(const BatteryOptions& options, const std::string& folder) {
    return std::make_unique<SysfsBatterySource>(folder, productNameFile(options),
                                                options.sysfsTimerOnly ? SysfsBatterySource::Watching::TimerOnly
                                                                       : SysfsBatterySource::Watching::KernelEvents);
}
}  // namespace

std::unique_ptr<BatterySource> makeBatterySource(const BatteryOptions& options, std::string* error) {
    const std::string& kind = options.kind;
    if (kind == "upower") return std::make_unique<UPowerBatterySource>();
    if (kind == "sysfs") return makeSysfsSource(options, options.sysfsFolder);
    // "sysfs:/tmp/bat" gives the folder "/tmp/bat"; a bare "sysfs:" matches nothing and ends in
    // the error below.
    if (kind.starts_with("sysfs:") && kind.size() > 6) return makeSysfsSource(options, kind.substr(6));
    if (kind == "sim") return std::make_unique<SimulatedBatterySource>(options);
    if (kind == "script") return std::make_unique<ScriptBatterySource>(options.scriptStart);
    if (kind == "auto") {
        // UPower is asked first, so the sysfs folder counts only when UPower has no battery to
        // offer.
        if (UPowerBatterySource::available()) {
            consoleLog("battery: using UPower DisplayDevice");
            return std::make_unique<UPowerBatterySource>();
        }
        if (SysfsBatterySource::available(options.sysfsFolder)) {
            consoleLog("battery: using sysfs " + options.sysfsFolder);
            return makeSysfsSource(options, options.sysfsFolder);
        }
        consoleLog("battery: no battery found, using the simulator");
        return std::make_unique<SimulatedBatterySource>(options);
    }
    if (error)
        *error = "unknown battery source \"" + kind +
                 "\" (expected auto, upower, sysfs, sysfs:DIR, sim or script)";
    return nullptr;
}

}  // namespace zvp
