// A plausible battery for machines without one. Unplugged it drains 1 % per
// 90 s, plugged it charges 1 % per 60 s up to 100 % and reports full 120 s
// after reaching it; all these times are divided by the speed. Each step is a
// one-shot timer on the loop, so time comes from the loop's clock and a
// virtual clock drives it exactly. Main thread only.
#pragma once

#include "platform/device/BatterySources.h"

#include <memory>

namespace zvp {

class Timer;

class SimulatedBatterySource final : public BatterySource {
public:
    static constexpr double kDrainSecondsPerPercent = 90.0;
    static constexpr double kChargeSecondsPerPercent = 60.0;
    static constexpr double kFullAfterSeconds = 120.0;

    // Reads simLevel, simPlugged and simSpeed.
    explicit SimulatedBatterySource(const BatteryOptions& options);
    ~SimulatedBatterySource() override;

    std::string name() const override { return kSimulatedBatterySourceName; }
    void start(RunLoop& loop, std::function<void(BatteryReading)> onReading) override;
    void stop() override;
    BatteryReading current() const override;

    // Plugs in or unplugs, reports the new state at once and restarts the
    // step towards the next percent.
    void togglePlugged();
    bool isPlugged() const { return plugged_; }

private:
    void scheduleNextStep();
    void report();

    // Simulated battery: set at construction, moved by the step timer and togglePlugged.
    int percent_ = 64;      // 0..100, the level in whole percent
    bool plugged_ = false;  // on the charger
    bool full_ = false;     // plugged at 100 % for kFullAfterSeconds: reports state 3
    double speed_ = 1.0;    // time factor from the options, always positive

    // Watching: set by start(), cleared by stop().
    RunLoop* loop_ = nullptr;
    std::function<void(BatteryReading)> onReading_;
    std::shared_ptr<Timer> stepTimer_;  // the next step, if any
};

}  // namespace zvp
