// The kernel's power-supply folder (/sys/class/power_supply): every device
// whose type is "Battery" counts, several combined into one reading.
//
// Changes arrive through the kernel's uevent socket, watched by a background
// thread, plus a slow timer on the main loop because some firmware sends no
// uevent when only the capacity moves (and the power moves all the time).
// The folder is read on the background thread (battery attributes can take
// milliseconds to read); readings reach the main thread through the loop.
// Without a watcher thread, or once it has ended on an error, the slow timer
// reads the folder on the main thread.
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
    // Where the firmware names the machine (some models report a wrong capacity).
    static constexpr const char* kProductNameFile = "/sys/class/dmi/id/product_name";

    // How changes are followed. TimerOnly reads the folder on the loop at
    // each tick of the timer and nothing else: on a virtual clock (headless
    // runs) a script then sees the same readings at the same times on every
    // run, which a kernel event arriving at a moment of its own would break.
    enum class Watching { KernelEvents, TimerOnly };

    explicit SysfsBatterySource(std::string folder, std::string productNameFile = kProductNameFile,
                                Watching watching = Watching::KernelEvents);
    ~SysfsBatterySource() override;

    std::string name() const override { return "sysfs"; }
    void start(RunLoop& loop, std::function<void(BatteryReading)> onReading) override;
    void stop() override;
    BatteryReading current() const override { return sample_.reading; }
    BatterySample currentSample() const override { return sample_; }

    const std::string& folder() const { return folder_; }

    // Whether the folder holds a battery (type "Battery", not a peripheral's,
    // present). Any thread.
    static bool available(const std::string& folder);
    // One reading of the folder; no battery gives the unknown reading. Any thread.
    //  - level: each battery's capacity (on a MacBook, whose capacity is
    //    wrong, its energy ratio), else energy now / energy full, weighted by
    //    energy full when every battery has one, else equally. Charges (µAh)
    //    count as energies through the design voltage (else the present one,
    //    else 10 V); without a learnt full energy the design capacity counts.
    //  - state: charging when any battery charges, full when all are full (or
    //    held at a charge threshold, "Not charging"), else unplugged. A
    //    battery of unknown status is charging while a Mains supply is online
    //    (full at 100 %) and unplugged otherwise.
    // Attributes are read only from regular files and at most 4 KiB of each;
    // anything else, and any number that is not finite, counts as missing.
    static BatteryReading read(const std::string& folder, const std::string& productNameFile = kProductNameFile);
    // The same reading with the time left: one battery's time_to_empty_now or
    // time_to_full_now (seconds), else from energy_now and power_now of them
    // all (charge_now and current_now likewise, a negative current as its
    // magnitude), under the same rules for the attributes. And what they
    // measure, when every battery reports its capacity (energy_full, or
    // charge_full with a design voltage): the sums of energy_full,
    // energy_full_design, energy_now and the power, the most cycle_count of
    // any, and one battery's voltage_now and own estimates. Any thread.
    static BatterySample sample(const std::string& folder, const std::string& productNameFile = kProductNameFile);

private:
    void startWatcher(const ReadingRelay::Poster& poster);
    void watch(ReadingRelay::Poster poster, BatterySample last);
    void wakeWatcher();

    std::string folder_;
    std::string productNameFile_;
    Watching watchMode_;
    BatterySample sample_;  // last delivered; main thread

    // Watching: set by start(), torn down by stop().
    ReadingRelay relay_;
    std::shared_ptr<Timer> fallbackTimer_;
    std::thread watcher_;
    int wakeFd_ = -1;              // eventfd: "read again" or "stop"
    std::atomic<bool> stopping_{false};
    std::atomic<bool> watching_{false};  // the watcher runs; cleared by it when it ends
};

}  // namespace zvp
