#include "platform/device/SysfsBatterySource.h"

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
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace zvp {

namespace fs = std::filesystem;

namespace {

// The first line of a small attribute file, without surrounding white space.
std::optional<std::string> readAttribute(const fs::path& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::string line;
    if (!std::getline(in, line) && !in.eof()) return std::nullopt;
    const auto first = line.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    const auto last = line.find_last_not_of(" \t\r\n");
    return line.substr(first, last - first + 1);
}

// A whole attribute that is a number, nothing else.
std::optional<double> readNumber(const fs::path& path) {
    const auto text = readAttribute(path);
    if (!text || text->empty()) return std::nullopt;
    double value = 0;
    const char* end = text->data() + text->size();
    const auto [ptr, ec] = std::from_chars(text->data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

int stateFromStatus(const std::optional<std::string>& status) {
    if (!status) return 0;
    if (*status == "Charging") return 2;
    if (*status == "Full" || *status == "Not charging") return 3;
    if (*status == "Discharging") return 1;
    return 0;
}

struct Battery {
    double percent = -1;  // negative: unknown
    int state = 0;
    double energyFull = 0;  // µWh, 0 when not given
    double chargeFull = 0;  // µAh, 0 when not given
};

// Percent from a now/full pair of attributes, when both are usable.
std::optional<double> percentFromPair(const fs::path& dir, const char* now, const char* full) {
    const auto n = readNumber(dir / now);
    const auto f = readNumber(dir / full);
    if (!n || !f || *f <= 0 || *n < 0) return std::nullopt;
    return std::min(100.0, *n / *f * 100.0);
}

std::optional<Battery> readBattery(const fs::path& dir) {
    if (readAttribute(dir / "type") != "Battery") return std::nullopt;
    // A mouse or headset battery is no measure of this machine's battery.
    if (readAttribute(dir / "scope") == "Device") return std::nullopt;
    if (readAttribute(dir / "present") == "0") return std::nullopt;

    Battery battery;
    battery.state = stateFromStatus(readAttribute(dir / "status"));
    battery.energyFull = readNumber(dir / "energy_full").value_or(0);
    battery.chargeFull = readNumber(dir / "charge_full").value_or(0);
    if (auto capacity = readNumber(dir / "capacity"); capacity && *capacity >= 0) {
        battery.percent = std::min(100.0, *capacity);
    } else if (auto p = percentFromPair(dir, "energy_now", "energy_full")) {
        battery.percent = *p;
    } else if (auto p = percentFromPair(dir, "charge_now", "charge_full")) {
        battery.percent = *p;
    }
    return battery;
}

std::vector<Battery> scanBatteries(const std::string& folder) {
    std::vector<Battery> batteries;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // The entries are symbolic links to the device folders.
        if (!fs::is_directory(it->path(), ec)) continue;
        if (auto battery = readBattery(it->path())) batteries.push_back(*battery);
    }
    return batteries;
}

BatteryReading combine(const std::vector<Battery>& batteries) {
    BatteryReading reading;

    std::vector<const Battery*> known;
    for (const Battery& b : batteries)
        if (b.percent >= 0) known.push_back(&b);
    if (!known.empty()) {
        // Weights only mean something in one unit for all batteries.
        const bool byEnergy = std::all_of(known.begin(), known.end(),
                                          [](const Battery* b) { return b->energyFull > 0; });
        const bool byCharge = std::all_of(known.begin(), known.end(),
                                          [](const Battery* b) { return b->chargeFull > 0; });
        double sum = 0, weights = 0;
        for (const Battery* b : known) {
            const double w = byEnergy ? b->energyFull : byCharge ? b->chargeFull : 1.0;
            sum += w * b->percent;
            weights += w;
        }
        reading.level = static_cast<float>(sum / weights / 100.0);
    }

    auto any = [&](int state) {
        return std::any_of(batteries.begin(), batteries.end(),
                           [state](const Battery& b) { return b.state == state; });
    };
    if (any(2)) {
        reading.state = 2;
    } else if (!batteries.empty() &&
               std::all_of(batteries.begin(), batteries.end(),
                           [](const Battery& b) { return b.state == 3; })) {
        reading.state = 3;
    } else if (any(1)) {
        reading.state = 1;
    }
    return reading;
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

SysfsBatterySource::SysfsBatterySource(std::string folder) : folder_(std::move(folder)) {}

SysfsBatterySource::~SysfsBatterySource() { stop(); }

bool SysfsBatterySource::available(const std::string& folder) {
    return !scanBatteries(folder).empty();
}

BatteryReading SysfsBatterySource::read(const std::string& folder) {
    return combine(scanBatteries(folder));
}

void SysfsBatterySource::start(RunLoop& loop, std::function<void(BatteryReading)> onReading) {
    stop();
    // One read here so that the first reading is there when start() returns.
    reading_ = read(folder_);
    auto poster = relay_.open(loop, [this, onReading = std::move(onReading)](BatteryReading r) {
        reading_ = r;
        onReading(r);
    });

    wakeFd_ = eventfd(0, EFD_CLOEXEC);
    if (wakeFd_ < 0) {
        consoleLog(std::string("battery: no eventfd for the sysfs watcher: ") + std::strerror(errno));
    } else {
        try {
            stopping_ = false;
            watcher_ = std::thread(&SysfsBatterySource::watch, this, poster, reading_);
        } catch (const std::system_error& e) {
            consoleLog(std::string("battery: cannot start the sysfs watcher: ") + e.what());
            close(wakeFd_);
            wakeFd_ = -1;
        }
    }

    fallbackTimer_ = Timer::scheduled(loop, kFallbackIntervalSeconds, TimerRepeat::Repeating,
                                      [this, poster](Timer&) {
                                          if (watcher_.joinable()) {
                                              wakeWatcher();
                                          } else {
                                              poster.post(read(folder_));
                                          }
                                      });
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

void SysfsBatterySource::watch(ReadingRelay::Poster poster, BatteryReading last) {
    const int uevents = openUeventSocket();
    if (uevents < 0)
        consoleLog(std::string("battery: no uevent socket (") + std::strerror(errno) +
                   "), reading the battery every 10 s");

    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {uevents, POLLIN, 0}};
    const nfds_t count = uevents >= 0 ? 2 : 1;
    while (!stopping_) {
        if (poll(fds, count, -1) < 0) {
            if (errno == EINTR) continue;
            consoleLog(std::string("battery: sysfs watcher stops: ") + std::strerror(errno));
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
        const BatteryReading reading = read(folder_);
        if (reading == last) continue;
        last = reading;
        poster.post(reading);
    }
    if (uevents >= 0) close(uevents);
}

}  // namespace zvp
