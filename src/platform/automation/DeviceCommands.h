// The headless driver's look at the device object.
#pragma once

namespace zvp {

class Device;
class ScriptRunner;

// device   prints one line of JSON on standard output: the battery level and
//          state the device reports now, {"batteryLevel": 0.42, "batteryState": 1}
//          (level -1 when unknown), whatever the battery source is.
void registerDeviceCommands(ScriptRunner& runner, const Device& device);

}  // namespace zvp
