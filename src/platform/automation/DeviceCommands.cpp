#include "platform/automation/DeviceCommands.h"

#include "platform/automation/ScriptRunner.h"
#include "platform/device/Device.h"

#include <cstdio>
#include <iostream>

namespace zvp {

namespace {
// Watts to two places, or null when the meter has none.
std::string watts(std::optional<double> value) {
    if (!value) return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", *value);
    return text;
}
}  // namespace

void registerDeviceCommands(ScriptRunner& runner, const Device& device) {
    runner.addCommand("device", "device", [&device](const ScriptRunner::Args& args) {
        ScriptRunner::expectCount(args, 0, 0, "device");
        // The level as the trace prints it: the float's shortest faithful text.
        char line[96];
        std::snprintf(line, sizeof line, "{\"batteryLevel\": %g, \"batteryState\": %d",
                      static_cast<double>(device.batteryLevel()), batteryStateNumber(device.batteryState()));
        const BatteryMeter& meter = device.batteryMeter();
        std::cout << line << ", \"drawWatts\": " << watts(meter.drawWatts())
                  << ", \"chargeWatts\": " << watts(meter.chargeWatts())
                  << ", \"standbyWatts\": " << watts(meter.standbyWatts()) << "}\n"
                  << std::flush;
        if (!std::cout) throw ScriptError("cannot write standard output");
    });
}

}  // namespace zvp
