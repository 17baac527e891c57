// The headless driver's look at the device object.
#pragma once

namespace zvp {

class Device;
class ScriptRunner;

// device   prints one line of JSON on standard output: the battery level and
//          state the device reports now, and the rates its meter believes in
//          watts (null while it has none: a battery without a capacity has
//          none ever), {"batteryLevel": 0.42, "batteryState": 1, "drawWatts":
//          9.50, "chargeWatts": null, "standbyWatts": null} (level -1 when
//          unknown), whatever the battery source is.
void registerDeviceCommands(ScriptRunner& runner, const Device& device);

}  // namespace zvp
