// The device object: battery level and state with their two notifications,
// what the battery measures (this computer's), and the texts that describe
// the machine. Main thread only.
#pragma once

#include "platform/device/BatteryMeter.h"
#include "platform/device/BatterySource.h"
#include "platform/foundation/Throttle.h"

#include <memory>
#include <string>

namespace zvp {

class NotificationCenter;
class RunLoop;

inline constexpr const char* kBatteryLevelDidChangeNotification =
    "UIDeviceBatteryLevelDidChangeNotification";
inline constexpr const char* kBatteryStateDidChangeNotification =
    "UIDeviceBatteryStateDidChangeNotification";
// What the battery measured changed (a battery that reports its capacity).
inline constexpr const char* kBatteryMeasurementDidChangeNotification = "BatteryMeasurementDidChangeNotification";

struct DeviceInfo {
    std::string model, systemVersion, machine, uniqueIdentifier;
    // The name this computer goes by (the --machine text when one was
    // given, else its firmware's, else the pretty host name; empty when
    // none is known), and whether a phone or tablet model was chosen
    // instead of this computer's profile (--model, or the configuration's).
    std::string computerName = "";
    bool modelChosen = false;
};

class Device {
public:
    // The loop and centre must outlive the device; the source is owned.
    Device(RunLoop& loop, NotificationCenter& center, std::unique_ptr<BatterySource> source,
           DeviceInfo info);
    ~Device();  // stops the source
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // While monitoring is off: level -1.0f and the unknown state.
    float batteryLevel() const;
    BatteryState batteryState() const;

    // Switching on starts the source and posts one state notification, the
    // initial report. Afterwards each new reading posts a level notification
    // when the level changed and a state notification when the state changed,
    // level first, then a measurement notification when what the battery
    // measured changed. Switching off stops the source. Notifications carry
    // the device as their object and are delivered on the main loop.
    //
    // Readings are announced at most once per kReadingIntervalSeconds (unless
    // the source announces every reading): the first of a burst at once, the
    // last one the burst left at the end of the interval, so that a storm of
    // readings costs a few refreshes a second and the latest always counts.
    // The meter takes the readings announced.
    static constexpr double kReadingIntervalSeconds = 0.1;
    void setBatteryMonitoringEnabled(bool enabled);
    bool isBatteryMonitoringEnabled() const { return monitoring_; }

    const std::string& model() const { return info_.model; }
    const std::string& systemVersion() const { return info_.systemVersion; }
    const std::string& machine() const { return info_.machine; }
    const std::string& uniqueIdentifier() const { return info_.uniqueIdentifier; }
    const std::string& computerName() const { return info_.computerName; }
    bool isModelChosen() const { return info_.modelChosen; }

    // The readings so far as figures that can be believed; the last one's
    // measurement reports no capacity while monitoring is off.
    const BatteryMeter& batteryMeter() const { return meter_; }

    BatterySource& batterySource() { return *source_; }

private:
    void takeReading(BatteryReading reading);
    void announceLatest();
    void measure(const BatterySample& sample);
    void postLevel();
    void postState();
    void postMeasurement();

    RunLoop& loop_;
    NotificationCenter& center_;
    std::unique_ptr<BatterySource> source_;
    DeviceInfo info_;

    // Battery monitoring: set by setBatteryMonitoringEnabled, readings by takeReading.
    bool monitoring_ = false;
    bool starting_ = false;     // inside source_->start(): readings wait for the initial report
    BatteryReading reported_;   // what the last notifications announced
    BatteryReading latest_;     // the last reading taken, announced when pace_ runs
    Throttle pace_;
    BatteryMeter meter_;        // every reading announced while monitoring
};

}  // namespace zvp
