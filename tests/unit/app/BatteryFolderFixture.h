// The controller on a battery folder (/sys/class/power_supply laid out in a
// temporary directory), read through the real sysfs source on the virtual
// clock: a test changes the folder and lets the source's next reading come.
#pragma once

#include "ControllerFixture.h"
#include "unit/device/FakePowerSupply.h"

#include "platform/device/SysfsBatterySource.h"

#include <filesystem>

namespace zvp::testing {

class BatteryFolderFixture : public ControllerFixture {
protected:
    FakePowerSupply supply;

    void SetUp() override {
        ControllerFixture::SetUp();
        batterySource = [this] {
            return std::make_unique<SysfsBatterySource>(supply.folder(), supply.productNameFile(""),
                                                        SysfsBatterySource::Watching::TimerOnly);
        };
    }

    // The battery BAT0 with these attributes alone.
    void setBattery(const Attributes& attributes) {
        std::filesystem::remove_all(std::filesystem::path(supply.folder()) / "BAT0");
        supply.add("BAT0", attributes);
    }
    // Time enough for the source's next reading of the folder.
    void nextReading() { wait(SysfsBatterySource::kFallbackIntervalSeconds); }
};

}  // namespace zvp::testing
