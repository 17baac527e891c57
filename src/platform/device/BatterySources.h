// Choosing and making the battery source from the command-line options.
#pragma once

#include "platform/device/BatterySource.h"

#include <memory>
#include <string>

namespace zvp {

// The name of the simulated battery's source (BatterySource::name).
inline constexpr const char* kSimulatedBatterySourceName = "sim";

struct BatteryOptions {
    std::string kind = "auto";  // auto | upower | sysfs | sim | script; "sysfs:DIR" gives the folder
    std::string sysfsFolder = "/sys/class/power_supply";
    // Where the firmware describes the machine (--dmi): its name, and for
    // sysfs whether it is a model whose batteries report a wrong capacity.
    std::string dmiFolder = "/sys/class/dmi/id";
    // sysfs: follow the folder by its timer only, read on the loop (headless
    // runs, whose time moves only as the script says).
    bool sysfsTimerOnly = false;
    bool simPlugged = false;       // sim: start plugged in
    double simSpeed = 1.0;         // sim: time factor (10 = ten times faster)
    float simLevel = 0.64f;        // sim: level at start
    BatteryReading scriptStart{};  // script: reading at start (--level/--state)
};

// Makes the source the options name. "auto" takes UPower when its
// DisplayDevice has a battery present, else sysfs when the folder holds a
// battery, else the simulator, and logs one line naming the choice. An
// unknown kind gives nullptr and a message in *error (when error is set).
// Main thread: auto asks the system bus with short timeouts.
std::unique_ptr<BatterySource> makeBatterySource(const BatteryOptions& options, std::string* error);

// The firmware's product name file in the options' DMI folder.
std::string productNameFile(const BatteryOptions& options);

}  // namespace zvp
