// A battery that changes only when told: headless runs and their `battery`
// command, and tests, which may give it a measurement too (a battery that
// reports its capacity). Main thread only.
#pragma once

#include "platform/device/BatterySource.h"

namespace zvp {

class ScriptBatterySource final : public BatterySource {
public:
    explicit ScriptBatterySource(BatteryReading start = {}) : sample_{start, {}, {}} {}

    std::string name() const override { return "script"; }
    void start(RunLoop& loop, std::function<void(BatteryReading)> onReading) override;
    void stop() override;
    BatteryReading current() const override { return sample_.reading; }
    BatterySample currentSample() const override { return sample_; }
    bool announcesEveryReading() const override { return true; }

    // Takes the reading (with nothing measured), or the whole sample, at once
    // and reports it, synchronously, when started.
    void set(BatteryReading reading);
    void setSample(BatterySample sample);

private:
    BatterySample sample_;
    std::function<void(BatteryReading)> onReading_;  // set while started
};

}  // namespace zvp
