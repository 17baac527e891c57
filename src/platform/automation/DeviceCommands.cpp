#include "platform/automation/DeviceCommands.h"

#include "platform/automation/ScriptRunner.h"
#include "platform/device/Device.h"

#include <cstdio>
#include <iostream>

namespace zvp {

void registerDeviceCommands(ScriptRunner& runner, const Device& device) {
    runner.addCommand("device", "device", [&device](const ScriptRunner::Args& args) {
        ScriptRunner::expectCount(args, 0, 0, "device");
        // The level as the trace prints it: the float's shortest faithful text.
        char line[96];
        std::snprintf(line, sizeof line, "{\"batteryLevel\": %g, \"batteryState\": %d}",
                      static_cast<double>(device.batteryLevel()), batteryStateNumber(device.batteryState()));
        std::cout << line << '\n' << std::flush;
        if (!std::cout) throw ScriptError("cannot write standard output");
    });
}

}  // namespace zvp
