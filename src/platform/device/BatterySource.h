// Where the device object gets its battery readings from: UPower, sysfs, the
// simulator or the headless script. The device object owns one source.
#pragma once

#include "platform/device/BatteryMeasurement.h"
#include "platform/device/BatteryState.h"
#include "platform/device/BatteryTime.h"

#include <functional>
#include <string>

namespace zvp {

class RunLoop;

// level: fraction 0..1, negative = unknown.
struct BatteryReading {
    float level = -1.0f;
    BatteryState state = BatteryState::Unknown;

    bool operator==(const BatteryReading&) const = default;
};

// One reading with its time left and what the source measured with it.
// time is the source's best figure (the battery's own estimate, else its
// energy over its power); measurement.ownTime only the battery's own.
struct BatterySample {
    BatteryReading reading;
    BatteryTime time;
    BatteryMeasurement measurement = {};

    bool operator==(const BatterySample&) const = default;
};

class BatterySource {
public:
    virtual ~BatterySource() = default;
    virtual std::string name() const = 0;  // "upower", "sysfs", "sim", "script"
    // Begins watching; onReading is called on the main loop's thread (sources
    // with threads of their own post to the loop) whenever the reading, or
    // what the source measured with it, may have changed. Duplicates are
    // allowed: the device object filters them. When start() returns,
    // current() holds the first reading.
    virtual void start(RunLoop& loop, std::function<void(BatteryReading)> onReading) = 0;
    // After stop() onReading is never called again, not even for readings
    // that a background thread posted before. Main thread.
    virtual void stop() {}
    // Last known reading. Main thread.
    virtual BatteryReading current() const = 0;
    // The last reading with its time and measurement, as onReading announced
    // it. A source that measures nothing gives the reading alone. Main thread.
    virtual BatterySample currentSample() const { return {current(), {}, {}}; }
    // Whether the device announces every reading as it comes. A battery
    // followed on the machine can report in storms (a flapping charger, a
    // chatty service), which the device paces; a script's readings are its
    // commands, each announced as given.
    virtual bool announcesEveryReading() const { return false; }
};

}  // namespace zvp
