// The kernel's power-supply folder (/sys/class/power_supply): every device
// whose type is "Battery" counts, several combined into one reading.
//
// Changes arrive through the kernel's uevent socket, watched by a background
// thread, plus a slow timer on the main loop because some firmware sends no
// uevent when only the capacity moves. The folder is read on the background
// thread (battery attributes can take milliseconds to read); readings reach
// the main thread through the loop.
#pragma once

#include "platform/device/BatterySource.h"
#include "platform/device/ReadingRelay.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace zvp {

class Timer;

class SysfsBatterySource final : public BatterySource {
public:
    static constexpr double kFallbackIntervalSeconds = 10.0;

    explicit SysfsBatterySource(std::string folder);
    ~SysfsBatterySource() override;

    std::string name() const override { return "sysfs"; }
    void start(RunLoop& loop, std::function<void(BatteryReading)> onReading) override;
    void stop() override;
    BatteryReading current() const override { return reading_; }

    const std::string& folder() const { return folder_; }

    // Whether the folder holds a battery (type "Battery", not a peripheral's,
    // present). Any thread.
    static bool available(const std::string& folder);
    // One reading of the folder: the capacities weighted by energy_full (else
    // charge_full, else equally); no battery gives the unknown reading. Any thread.
    static BatteryReading read(const std::string& folder);

private:
    void watch(ReadingRelay::Poster poster, BatteryReading last);
    void wakeWatcher();

    std::string folder_;
    BatteryReading reading_;  // last delivered; main thread

    // Watching: set by start(), torn down by stop().
    ReadingRelay relay_;
    std::shared_ptr<Timer> fallbackTimer_;
    std::thread watcher_;
    int wakeFd_ = -1;              // eventfd: "read again" or "stop"
    std::atomic<bool> stopping_{false};
};

}  // namespace zvp
