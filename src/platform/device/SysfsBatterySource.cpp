#include "platform/device/SysfsBatterySource.h"

#include "platform/foundation/BoundedRead.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Timer.h"

#include <linux/netlink.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace zvp {

namespace fs = std::filesystem;

namespace {

// An attribute is one short line; the kernel never makes one over a page.
constexpr size_t kAttributeMaxBytes = 4096;

// The first line of an attribute file, without surrounding white space.
std::optional<std::string> readAttribute(const fs::path& path) {
    const FileText file = readBoundedFile(path, kAttributeMaxBytes);
    if (!file.ok()) return std::nullopt;
    const std::string line = file.text.substr(0, file.text.find('\n'));
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    const auto last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

// An attribute that is a finite number, nothing else ("inf", "nan" and
// figures beyond a double are no reading).
std::optional<double> readNumber(const fs::path& path) {
    const auto text = readAttribute(path);
    if (!text || text->empty()) return std::nullopt;
    double value = 0;
    const char* end = text->data() + text->size();
    const auto [ptr, ec] = std::from_chars(text->data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A finite number of at least 0.
std::optional<double> readAmount(const fs::path& path) {
    const auto value = readNumber(path);
    if (!value || *value < 0) return std::nullopt;
    return value;
}

// A rate (µW or µA) as a magnitude: some drivers give the current a sign
// for its direction, which the time left does not need.
std::optional<double> readRate(const fs::path& path) {
    const auto value = readNumber(path);
    if (!value) return std::nullopt;
    return std::fabs(*value);
}

// The first of the voltage attributes that holds one, in volts. Values of
// 1 V or less are taken for missing, as drivers report 0 or junk there.
std::optional<double> readVolts(const fs::path& dir, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (auto microvolts = readAmount(dir / name); microvolts && *microvolts / 1e6 > 1.0) return *microvolts / 1e6;
    }
    return std::nullopt;
}

std::optional<double> designVoltage(const fs::path& dir) {
    return readVolts(dir, {"voltage_max_design", "voltage_min_design"});
}

// The voltage that turns a charge (µAh) into an energy (µWh): the design
// voltage, else the present one, else an assumed 10 V.
double chargeVoltage(const fs::path& dir) {
    if (auto design = designVoltage(dir)) return *design;
    return readVolts(dir, {"voltage_present", "voltage_now"}).value_or(10.0);
}

// A figure in watt-hours from the energy attribute (µWh), else from the
// charge one (µAh) through the design voltage only: a present voltage or a
// guessed one would give a capacity that moves with the load.
std::optional<double> readWattHours(const fs::path& dir, const char* energy, const char* charge,
                                    std::optional<double> designVolts) {
    if (auto e = readAmount(dir / energy)) return *e / 1e6;
    if (auto c = readAmount(dir / charge); c && designVolts) return *c / 1e6 * *designVolts;
    return std::nullopt;
}

std::optional<double> aboveZero(std::optional<double> value) {
    return value && *value > 0 ? value : std::nullopt;
}

// A count the battery keeps: a whole number from 0 that an int holds.
std::optional<int> readCount(const fs::path& path) {
    const auto value = readNumber(path);
    if (!value || *value < 0 || *value > 1e9 || *value != std::floor(*value)) return std::nullopt;
    return static_cast<int>(*value);
}

// An energy in µWh from the energy attribute, else from the charge one.
std::optional<double> readEnergy(const fs::path& dir, const char* energy, const char* charge, double volts) {
    if (auto e = readAmount(dir / energy)) return e;
    if (auto c = readAmount(dir / charge)) {
        const double e = *c * volts;
        if (std::isfinite(e)) return e;
    }
    return std::nullopt;
}

struct Battery {
    double percent = -1;       // negative: unknown
    BatteryState state = BatteryState::Unknown;  // the battery does not say; see guessStates
    double energyFull = 0;     // µWh, 0 when not known
    // What the time left is worked out from, each when the battery gives it.
    std::optional<double> energyNow;    // µWh
    std::optional<double> power;        // µW drawn or taken in
    std::optional<double> toEmptySeconds, toFullSeconds;  // the battery's own estimates
    // Its condition in watt-hours, for the profile of this computer (see readWattHours).
    std::optional<double> capacityWh, designWh, nowWh;
    std::optional<double> volts;        // present voltage
    std::optional<int> cycles;
};

BatteryState stateFromStatus(const std::optional<std::string>& status) {
    if (!status) return BatteryState::Unknown;
    if (*status == "Charging") return BatteryState::Charging;
    // "Not charging" is a battery held at its charge threshold while plugged in.
    if (*status == "Full" || *status == "Not charging") return BatteryState::Full;
    if (*status == "Discharging") return BatteryState::Unplugged;
    return BatteryState::Unknown;  // "Unknown" and anything else
}

std::optional<Battery> readBattery(const fs::path& dir, bool capacityIsWrong) {
    // A BMS or charge pump on a phone has a type of its own and is no battery here.
    if (readAttribute(dir / "type") != "Battery") return std::nullopt;
    // A mouse or headset battery is no measure of this machine's battery.
    if (readAttribute(dir / "scope") == "Device") return std::nullopt;
    if (readAttribute(dir / "present") == "0") return std::nullopt;

    Battery battery;
    battery.state = stateFromStatus(readAttribute(dir / "status"));
    const double volts = chargeVoltage(dir);
    const std::optional<double> now = readEnergy(dir, "energy_now", "charge_now", volts);
    std::optional<double> full = readEnergy(dir, "energy_full", "charge_full", volts);
    // A battery that has not learnt its full charge yet: its design capacity.
    if (!full || *full <= 0) full = readEnergy(dir, "energy_full_design", "charge_full_design", volts);
    if (full && *full > 0) battery.energyFull = *full;
    battery.energyNow = now;
    if (auto power = readRate(dir / "power_now")) {
        battery.power = power;
    } else if (auto current = readRate(dir / "current_now")) {
        battery.power = *current * volts;  // the same voltage as the charges: it cancels out
    }
    battery.toEmptySeconds = readAmount(dir / "time_to_empty_now");
    battery.toFullSeconds = readAmount(dir / "time_to_full_now");
    const std::optional<double> design = designVoltage(dir);
    battery.capacityWh = aboveZero(readWattHours(dir, "energy_full", "charge_full", design));
    battery.designWh = aboveZero(readWattHours(dir, "energy_full_design", "charge_full_design", design));
    battery.nowWh = readWattHours(dir, "energy_now", "charge_now", design);
    battery.volts = readVolts(dir, {"voltage_now"});
    battery.cycles = readCount(dir / "cycle_count");

    std::optional<double> ratio;
    if (now && battery.energyFull > 0) ratio = std::min(100.0, *now / battery.energyFull * 100.0);
    std::optional<double> capacity = readAmount(dir / "capacity");
    if (capacity) capacity = std::min(100.0, *capacity);
    if (capacityIsWrong && ratio) {
        battery.percent = *ratio;
    } else if (capacity) {
        battery.percent = *capacity;
    } else if (ratio) {
        battery.percent = *ratio;
    }
    return battery;
}

struct Folder {
    std::vector<Battery> batteries;
    bool mainsOnline = false;  // a supply of type Mains is online
};

Folder scanFolder(const std::string& folder, bool capacityIsWrong) {
    Folder result;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // The entries are symbolic links to the device folders.
        std::error_code ignored;
        if (!fs::is_directory(it->path(), ignored)) continue;
        if (readAttribute(it->path() / "type") == "Mains" && readAttribute(it->path() / "online") == "1")
            result.mainsOnline = true;
        if (auto battery = readBattery(it->path(), capacityIsWrong)) result.batteries.push_back(*battery);
    }
    return result;
}

// A battery that does not say what it does is charging while mains power is
// on (full once at 100 %) and unplugged otherwise.
void guessStates(Folder& folder) {
    for (Battery& b : folder.batteries) {
        if (b.state != BatteryState::Unknown) continue;
        b.state = !folder.mainsOnline ? BatteryState::Unplugged
                  : b.percent >= 100  ? BatteryState::Full
                                      : BatteryState::Charging;
    }
}

BatteryReading combine(const std::vector<Battery>& batteries) {
    BatteryReading reading;

    std::vector<const Battery*> known;
    for (const Battery& b : batteries)
        if (b.percent >= 0) known.push_back(&b);
    if (!known.empty()) {
        // Weighted by energy when every battery has one, else equally. The
        // weights are scaled to the largest so that no product overflows.
        const bool byEnergy = std::all_of(known.begin(), known.end(),
                                          [](const Battery* b) { return b->energyFull > 0; });
        double largest = 0;
        for (const Battery* b : known) largest = std::max(largest, b->energyFull);
        double sum = 0, weights = 0;
        for (const Battery* b : known) {
            const double w = byEnergy ? b->energyFull / largest : 1.0;
            sum += w * b->percent;
            weights += w;
        }
        const double level = sum / weights / 100.0;
        if (std::isfinite(level)) reading.level = static_cast<float>(std::clamp(level, 0.0, 1.0));
    }

    auto any = [&](BatteryState state) {
        return std::any_of(batteries.begin(), batteries.end(),
                           [state](const Battery& b) { return b.state == state; });
    };
    if (any(BatteryState::Charging)) {
        reading.state = BatteryState::Charging;
    } else if (!batteries.empty() &&
               std::all_of(batteries.begin(), batteries.end(),
                           [](const Battery& b) { return b.state == BatteryState::Full; })) {
        reading.state = BatteryState::Full;
    } else if (any(BatteryState::Unplugged)) {
        reading.state = BatteryState::Unplugged;
    }
    return reading;
}

// The time left of the batteries in the combined state. One battery's own
// estimate counts first; else the energy left (to empty) or missing (to
// full) of them all over the power of them all, which holds both for
// batteries drained together and for one drained after the other.
BatteryTime combineTimes(const std::vector<Battery>& batteries, BatteryState state) {
    if (batteries.size() == 1 && (batteries[0].toEmptySeconds || batteries[0].toFullSeconds)) {
        const BatteryTime own = plausibleBatteryTime(state, batteries[0].toEmptySeconds, batteries[0].toFullSeconds);
        if (own.toEmptySeconds || own.toFullSeconds) return own;
    }
    double left = 0, missing = 0, power = 0;
    bool everyFullKnown = true;
    for (const Battery& b : batteries) {
        if (!b.energyNow) return {};
        left += *b.energyNow;
        everyFullKnown = everyFullKnown && b.energyFull > 0;
        missing += std::max(0.0, b.energyFull - *b.energyNow);
        power += b.power.value_or(0);  // a battery without a rate is at rest
    }
    // No power drawn or taken in: the battery is at rest and no time follows.
    if (batteries.empty() || !(power > 0)) return {};
    return plausibleBatteryTime(state, left / power * 3600.0,
                                everyFullKnown ? std::optional<double>(missing / power * 3600.0) : std::nullopt);
}

// What the batteries measure together: the sums of their energies and
// powers, the most cycles any has counted, the voltage and own estimates of
// a single one. Nothing without a capacity of every battery: their other
// figures could not be put in watt-hours.
BatteryMeasurement combineMeasurements(const std::vector<Battery>& batteries, BatteryState state) {
    if (batteries.empty()) return {};
    auto total = [&](std::optional<double> Battery::*figure) -> std::optional<double> {
        double sum = 0;
        for (const Battery& b : batteries) {
            if (!(b.*figure)) return std::nullopt;
            sum += *(b.*figure);
        }
        return std::isfinite(sum) ? std::optional<double>(sum) : std::nullopt;
    };
    BatteryMeasurement m;
    m.energyFullWh = total(&Battery::capacityWh);
    if (!m.energyFullWh) return {};
    m.energyFullDesignWh = total(&Battery::designWh);
    m.energyNowWh = total(&Battery::nowWh);
    if (std::any_of(batteries.begin(), batteries.end(), [](const Battery& b) { return b.power.has_value(); })) {
        double power = 0;  // a battery without a rate is at rest
        for (const Battery& b : batteries) power += b.power.value_or(0);
        // Charges and currents went through the same design voltage.
        if (std::isfinite(power)) m.rateW = power / 1e6;
    }
    for (const Battery& b : batteries)
        if (b.cycles) m.cycleCount = std::max(m.cycleCount.value_or(0), *b.cycles);
    if (m.energyNowWh) m.levelPercent = std::clamp(*m.energyNowWh * 100.0 / *m.energyFullWh, 0.0, 100.0);
    if (batteries.size() == 1) {
        m.voltageV = batteries[0].volts;
        m.ownTime = plausibleBatteryTime(state, batteries[0].toEmptySeconds, batteries[0].toFullSeconds);
    }
    return m;
}

// Whether the machine is one whose batteries report a wrong capacity
// (MacBooks), as its firmware names the product.
bool capacityIsWrongOn(const std::string& productNameFile) {
    const auto product = readAttribute(productNameFile);
    return product && product->find("MacBook") != std::string::npos;
}

// Whether a kernel uevent message (NUL-separated "KEY=value" fields after the
// "action@devpath" header) concerns a power supply.
bool isPowerSupplyEvent(const char* data, size_t size) {
    std::string_view rest(data, size);
    while (!rest.empty()) {
        const auto end = rest.find('\0');
        if (rest.substr(0, end) == "SUBSYSTEM=power_supply") return true;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return false;
}

int openUeventSocket() {
    const int fd = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK,
                          NETLINK_KOBJECT_UEVENT);
    if (fd < 0) return -1;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = 1;  // the kernel's own broadcasts, not udev's
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

SysfsBatterySource::SysfsBatterySource(std::string folder, std::string productNameFile, Watching watching)
    : folder_(std::move(folder)), productNameFile_(std::move(productNameFile)), watchMode_(watching) {}

SysfsBatterySource::~SysfsBatterySource() { stop(); }

bool SysfsBatterySource::available(const std::string& folder) {
    return !scanFolder(folder, false).batteries.empty();
}

BatteryReading SysfsBatterySource::read(const std::string& folder, const std::string& productNameFile) {
    return sample(folder, productNameFile).reading;
}

BatterySample SysfsBatterySource::sample(const std::string& folder, const std::string& productNameFile) {
    Folder scanned = scanFolder(folder, capacityIsWrongOn(productNameFile));
    guessStates(scanned);
    BatterySample result;
    result.reading = combine(scanned.batteries);
    result.time = combineTimes(scanned.batteries, result.reading.state);
    result.measurement = combineMeasurements(scanned.batteries, result.reading.state);
    return result;
}

void SysfsBatterySource::start(RunLoop& loop, std::function<void(BatteryReading)> onReading) {
    stop();
    // One read here so that the first reading is there when start() returns.
    sample_ = sample(folder_, productNameFile_);
    auto poster = relay_.open(loop, [this, onReading = std::move(onReading)](const BatterySample& s) {
        sample_ = s;
        onReading(s.reading);
    });

    if (watchMode_ == Watching::KernelEvents) startWatcher(poster);

    // Without a watcher, or once it has given up, the timer reads the folder itself.
    fallbackTimer_ = Timer::scheduled(loop, kFallbackIntervalSeconds, TimerRepeat::Repeating,
                                      [this, poster](Timer&) {
                                          if (watching_) {
                                              wakeWatcher();
                                          } else {
                                              poster.post(sample(folder_, productNameFile_));
                                          }
                                      });
}

void SysfsBatterySource::startWatcher(const ReadingRelay::Poster& poster) {
    wakeFd_ = eventfd(0, EFD_CLOEXEC);
    if (wakeFd_ < 0) {
        consoleLog(std::string("battery: no eventfd for the sysfs watcher: ") + std::strerror(errno));
        return;
    }
    try {
        stopping_ = false;
        watching_ = true;
        watcher_ = std::thread(&SysfsBatterySource::watch, this, poster, sample_);
    } catch (const std::system_error& e) {
        watching_ = false;
        consoleLog(std::string("battery: cannot start the sysfs watcher: ") + e.what());
        close(wakeFd_);
        wakeFd_ = -1;
    }
}

void SysfsBatterySource::stop() {
    relay_.close();
    if (fallbackTimer_) fallbackTimer_->invalidate();
    fallbackTimer_.reset();
    if (watcher_.joinable()) {
        stopping_ = true;
        wakeWatcher();
        watcher_.join();
    }
    if (wakeFd_ >= 0) close(wakeFd_);
    wakeFd_ = -1;
}

void SysfsBatterySource::wakeWatcher() {
    const uint64_t one = 1;
    // A full counter already means "wake up"; nothing to do on failure.
    [[maybe_unused]] const auto written = write(wakeFd_, &one, sizeof one);
}

void SysfsBatterySource::watch(ReadingRelay::Poster poster, BatterySample last) {
    const int uevents = openUeventSocket();
    if (uevents < 0)
        consoleLog(std::string("battery: no uevent socket (") + std::strerror(errno) +
                   "), reading the battery every 10 s");

    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {uevents, POLLIN, 0}};
    const nfds_t count = uevents >= 0 ? 2 : 1;
    while (!stopping_) {
        if (poll(fds, count, -1) < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            watching_ = false;  // from now on the fallback timer reads the folder itself
            consoleLog(std::string("battery: sysfs watcher stops, reading the battery every 10 s: ") +
                       std::strerror(error));
            break;
        }
        bool reread = false;
        if (fds[0].revents & POLLIN) {
            uint64_t value;
            [[maybe_unused]] const auto got = ::read(wakeFd_, &value, sizeof value);
            reread = true;
        }
        if (stopping_) break;
        if (count > 1 && (fds[1].revents & POLLIN)) {
            char buffer[8192];
            for (;;) {
                const ssize_t n = recv(uevents, buffer, sizeof buffer, 0);
                if (n <= 0) break;  // EAGAIN: drained
                if (isPowerSupplyEvent(buffer, static_cast<size_t>(n))) reread = true;
            }
        }
        if (!reread) continue;
        BatterySample reading = sample(folder_, productNameFile_);
        if (reading == last) continue;
        last = reading;
        poster.post(std::move(reading));
    }
    if (uevents >= 0) close(uevents);
}

}  // namespace zvp
