// A battery that changes only when told: headless runs and their `battery`
// command. Main thread only.
#pragma once

#include "platform/device/BatterySource.h"

namespace zvp {

class ScriptBatterySource final : public BatterySource {
public:
    explicit ScriptBatterySource(BatteryReading start = {}) : reading_(start) {}

    std::string name() const override { return "script"; }
    void start(RunLoop& loop, std::function<void(BatteryReading)> onReading) override;
    void stop() override;
    BatteryReading current() const override { return reading_; }
    bool announcesEveryReading() const override { return true; }

    // Takes the reading at once and reports it, synchronously, when started.
    void set(BatteryReading reading);

private:
    BatteryReading reading_;
    std::function<void(BatteryReading)> onReading_;  // set while started
};

}  // namespace zvp
