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

    // UPower's own history of the level (GetHistory "charge") of the first
    // battery that powers the machine, over [from, to] in Unix seconds: the
    // points within it thinned to at most kMostHistoryPoints, and the last
    // point before it (the level the time starts at). None, and why in
    // *failure, when the bus, UPower or its battery cannot be asked, the
    // call fails or times out, or the answer is garbage: a point later than
    // kHistorySlackSeconds after `to`, or a level that is no number of
    // 0..100. Blocks for at most about two seconds. Any thread.
    static constexpr size_t kMostHistoryPoints = 4096;
    static constexpr double kHistorySlackSeconds = 60;
    static std::optional<std::vector<LevelSample>> readLevelHistory(double from, double to, std::string* failure);
    // readLevelHistory on a thread of its own, answered on the loop. A
    // request while one is under way is answered with that one's answer.
    bool requestLevelHistory(double from, double to, LevelHistoryDone done) override;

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

    // The history asked for: its thread, whether its answer is still to
    // come, and who takes it (main thread).
    LoopRelay<LevelHistoryAnswer> historyRelay_;
    std::thread historyThread_;
    bool historyAsked_ = false;
    LevelHistoryDone historyDone_;
};

}  // namespace zvp
