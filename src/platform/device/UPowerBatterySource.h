// UPower's DisplayDevice on the system bus: the battery as the desktop shows
// it, several batteries already combined. A background thread follows its
// PropertiesChanged signal with a bus connection of its own; readings reach
// the main thread through the loop. The thread reads UPower afresh whenever
// it takes its name on the bus (a start or a restart), and when the bus
// connection is lost a timer on the loop has it connect again until it can;
// while all is well nothing wakes it but the bus.
#pragma once

#include "platform/device/BatterySource.h"
#include "platform/device/ReadingRelay.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace zvp {

class Timer;

class UPowerBatterySource final : public BatterySource {
public:
    // While the bus connection is lost, how often the watcher tries again.
    static constexpr double kReconnectIntervalSeconds = 10.0;

    UPowerBatterySource();
    ~UPowerBatterySource() override;

    std::string name() const override { return "upower"; }
    // Reads the properties once (short timeout), then watches. Without a bus
    // or service the reading stays unknown, one line is logged, and the
    // source follows UPower once it is there.
    void start(RunLoop& loop, std::function<void(BatteryReading)> onReading) override;
    void stop() override;
    BatteryReading current() const override { return sample_.reading; }
    BatterySample currentSample() const override { return sample_; }

    // Whether UPower answers and its DisplayDevice has a battery present.
    // Blocks for at most about a second.
    static bool available();
    // One reading of the DisplayDevice with its TimeToEmpty or TimeToFull and
    // its measurement (Energy, EnergyFull, EnergyRate, Voltage, and of the
    // batteries present EnergyFullDesign and ChargeCycles; nothing without
    // EnergyFull), without watching: none, and why in *failure, when the bus or UPower
    // cannot be asked or UPower has no battery. Blocks for at most about a
    // second (a few milliseconds when UPower runs). Any thread.
    static std::optional<BatterySample> readOnce(std::string* failure);
    // UPower's device state to ours: 1 charging; 4 fully charged and 5
    // pending charge (plugged, not charging) full; 2 discharging, 3 empty and
    // 6 pending discharge unplugged; anything else unknown.
    static BatteryState mapState(uint32_t upowerState);

private:
    struct Watch;  // the watcher thread's bus and state

    // Runs the reconnection timer while the watcher has no bus, and only then.
    void followConnection();

    BatterySample sample_;  // last delivered; main thread

    // Watching: set by start(), torn down by stop().
    RunLoop* loop_ = nullptr;
    ReadingRelay relay_;
    std::unique_ptr<Watch> watch_;
    std::thread watcher_;
    std::shared_ptr<Timer> reconnectTimer_;
};

}  // namespace zvp
