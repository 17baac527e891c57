/*
 * Models a battery as a percentage, a plug and a full flag, moved by one pending one-shot timer at
 * a time. Each firing applies its step, reports the resulting reading and schedules the next,
 * until the battery is empty or full. The plug can be toggled while stopped, but steps are
 * scheduled only while a loop is set.
 */
#include "platform/device/SimulatedBatterySource.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Timer.h"

#include <algorithm>
#include <cmath>

namespace zvp {

SimulatedBatterySource::SimulatedBatterySource(const BatteryOptions& options)
    : plugged_(options.simPlugged) {
    // The clamp below would let NaN through to the rounding, so a level that is not finite is
    // replaced first.
    const float level = std::isfinite(options.simLevel) ? options.simLevel : 0.64f;
    // 0.646 becomes 65; 1.5 is held to 1 and gives 100.
    percent_ = static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * 100.0f));
    if (options.simSpeed > 0 && std::isfinite(options.simSpeed)) {
        speed_ = options.simSpeed;
    } else {
        consoleLog("battery: simulator speed must be positive, using 1");
    }
}

SimulatedBatterySource::~SimulatedBatterySource() { stop(); }

BatteryReading SimulatedBatterySource::current() const {
    const BatteryState state = !plugged_ ? BatteryState::Unplugged
                               : full_   ? BatteryState::Full
                                         : BatteryState::Charging;
    return {static_cast<float>(percent_) / 100.0f, state};
}

void SimulatedBatterySource::start(RunLoop& loop, std::function<void(BatteryReading)> onReading) {
    stop();
    loop_ = &loop;
    onReading_ = std::move(onReading);
    scheduleNextStep();
}

void SimulatedBatterySource::stop() {
    if (stepTimer_) stepTimer_->invalidate();
    stepTimer_.reset();
    onReading_ = nullptr;
    loop_ = nullptr;
}

void SimulatedBatterySource::togglePlugged() {
    plugged_ = !plugged_;
    // After a replug at 100 % the battery is charging again and waits the whole time before it is
    // full.
    full_ = false;
    report();
    if (loop_) scheduleNextStep();
}

void SimulatedBatterySource::report() {
    if (onReading_) onReading_(current());
}

void SimulatedBatterySource::scheduleNextStep() {
    // The pending step belongs to the earlier plug state: left alive, a drain could still fire
    // after plugging in.
    if (stepTimer_) stepTimer_->invalidate();
    stepTimer_.reset();

    double seconds = 0;
    std::function<void()> step;
    if (!plugged_) {
        if (percent_ == 0) return;  // empty: nothing more happens until plugged in
        seconds = kDrainSecondsPerPercent;
        step = [this] { --percent_; };
    } else if (percent_ < 100) {
        seconds = kChargeSecondsPerPercent;
        step = [this] { ++percent_; };
    } else if (!full_) {
        seconds = kFullAfterSeconds;
        step = [this] { full_ = true; };
    } else {
        return;  // full and plugged: stays so
    }
    // At speed 60 a drain step comes after 90 / 60 = 1.5 s.
    stepTimer_ = Timer::scheduled(*loop_, seconds / speed_, TimerRepeat::Once,
                                  [this, step = std::move(step)](Timer&) {
                                      step();
                                      report();
                                      scheduleNextStep();
                                  });
}

}  // namespace zvp
