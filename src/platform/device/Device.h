// The device object: battery level and state with their two notifications,
// and the texts that describe the machine. Main thread only.
#pragma once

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

struct DeviceInfo {
    std::string model, systemVersion, machine, uniqueIdentifier;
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
    // level first. Switching off stops the source. Notifications carry the
    // device as their object and are delivered on the main loop.
    //
    // Readings are announced at most once per kReadingIntervalSeconds (unless
    // the source announces every reading): the first of a burst at once, the
    // last one the burst left at the end of the interval, so that a storm of
    // readings costs a few refreshes a second and the latest always counts.
    static constexpr double kReadingIntervalSeconds = 0.1;
    void setBatteryMonitoringEnabled(bool enabled);
    bool isBatteryMonitoringEnabled() const { return monitoring_; }

    const std::string& model() const { return info_.model; }
    const std::string& systemVersion() const { return info_.systemVersion; }
    const std::string& machine() const { return info_.machine; }
    const std::string& uniqueIdentifier() const { return info_.uniqueIdentifier; }

    BatterySource& batterySource() { return *source_; }

private:
    void takeReading(BatteryReading reading);
    void announceLatest();
    void postLevel();
    void postState();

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
};

}  // namespace zvp
