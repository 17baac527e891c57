#include "platform/device/UPowerBatterySource.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Timer.h"

#include <systemd/sd-bus.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace zvp {

namespace {

constexpr const char* kService = "org.freedesktop.UPower";
constexpr const char* kDaemonPath = "/org/freedesktop/UPower";
constexpr const char* kDisplayDevicePath = "/org/freedesktop/UPower/devices/DisplayDevice";
constexpr const char* kDeviceInterface = "org.freedesktop.UPower.Device";
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr uint64_t kCallTimeoutUsec = 1'000'000;
constexpr uint32_t kBatteryType = 2;  // UPower's device type "battery"
// The bus's word that UPower's name has a new owner (or none), and no other name's.
constexpr const char* kOwnerChangedRule =
    "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
    "interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='org.freedesktop.UPower'";

// Prefers the D-Bus error's name and message when one is set. Otherwise it takes a negative errno
// as sd-bus returns it, so -EACCES gives "Permission denied".
std::string errorText(int negativeErrno, const sd_bus_error* error = nullptr) {
    if (error && sd_bus_error_is_set(error))
        return std::string(error->name) + (error->message ? std::string(": ") + error->message : "");
    return std::strerror(-negativeErrno);
}

// A system-bus connection whose method calls give up after a second.
sd_bus* openSystemBus(std::string* failure) {
    sd_bus* bus = nullptr;
    int r = sd_bus_open_system(&bus);
    if (r < 0) {
        if (failure) *failure = "no system bus (" + errorText(r) + ")";
        return nullptr;
    }
    sd_bus_set_method_call_timeout(bus, kCallTimeoutUsec);
    // The caller owns this reference and must release it with sd_bus_flush_close_unref.
    return bus;
}

// A figure of UPower's that holds a measure: finite and above 0 (its 0 is "unknown").
std::optional<double> measured(std::optional<double> value) {
    return value && std::isfinite(*value) && *value > 0 ? value : std::nullopt;
}

// What UPower's battery devices say that its DisplayDevice does not: the
// design capacity and the charge cycles of the batteries that power the machine.
struct BatteryFacts {
    std::optional<double> energyFullDesign;  // Wh, the sum, when every battery gives one
    std::optional<int> chargeCycles;         // the most of any battery; UPower's -1 is "unknown"
};

// The DisplayDevice properties we read, as far as known, and whether
// UPower's batteries are all absent.
struct Properties {
    std::optional<double> percentage;
    std::optional<uint32_t> state;
    std::optional<bool> present;
    std::optional<int64_t> timeToEmpty, timeToFull;  // seconds; UPower's 0 is "unknown"
    std::optional<double> energy, energyFull, energyRate, voltage;  // Wh, W, V
    BatteryFacts facts;
    // Not a property of the display device: only checkForAbsentBatteries() sets it, and merging a
    // dictionary leaves it alone.
    bool batteriesAbsent = false;

    // The property of one of the figures above by its name, or none.
    std::optional<double>* figureNamed(const std::string& name) {
        if (name == "Energy") return &energy;
        if (name == "EnergyFull") return &energyFull;
        if (name == "EnergyRate") return &energyRate;
        if (name == "Voltage") return &voltage;
        return nullptr;
    }

    // An unknown IsPresent does not count as absent; it takes an explicit false or the check of
    // the individual batteries.
    bool hasNoBattery() const { return (present && !*present) || batteriesAbsent; }

    // Fields without a usable value keep BatteryReading's defaults. UPower's percentage becomes a
    // fraction: 87.5 gives 0.875, and 104 is clamped to 1.0.
    BatteryReading reading() const {
        if (hasNoBattery()) return {};
        BatteryReading r;
        // A percentage that is not a number is no reading: NaN would also
        // differ from itself and count as a new level on every read.
        if (percentage && std::isfinite(*percentage))
            r.level = static_cast<float>(std::clamp(*percentage, 0.0, 100.0) / 100.0);
        if (state) r.state = UPowerBatterySource::mapState(*state);
        return r;
    }

    // The state comes from reading(), so without a battery it is the default one. A reported 0 is
    // passed on as 0.0, not as an empty optional.
    BatteryTime time() const {
        auto seconds = [](std::optional<int64_t> s) { return s ? std::optional<double>(double(*s)) : std::nullopt; };
        return plausibleBatteryTime(reading().state, seconds(timeToEmpty), seconds(timeToFull));
    }

    // Measured only while UPower knows the capacity (EnergyFull); its
    // Percentage is the finer level, its times the battery's own.
    BatteryMeasurement measurement() const {
        BatteryMeasurement m;
        m.energyFullWh = measured(energyFull);
        if (hasNoBattery() || !m.energyFullWh) return {};
        m.energyFullDesignWh = facts.energyFullDesign;
        m.energyNowWh = energy && std::isfinite(*energy) && *energy >= 0 ? energy : std::nullopt;
        // A negative or NaN rate is left for the meter to refuse.
        m.rateW = energyRate;
        m.voltageV = measured(voltage);
        m.cycleCount = facts.chargeCycles;
        const float level = reading().level;
        if (level >= 0) m.levelPercent = std::clamp(*percentage, 0.0, 100.0);
        m.ownTime = time();
        return m;
    }

    BatterySample sample() const { return {reading(), time(), measurement()}; }

    // With its batteries all removed, UPower's DisplayDevice still reports
    // 0 % and a state taken from the line power; only then is it worth asking.
    bool mayHaveNoBattery() const { return percentage && *percentage == 0; }
};

// Reads an a{sv} dictionary at the message's position into props; entries
// of other names or unexpected types are skipped.
int readPropertyDictionary(sd_bus_message* m, Properties& props) {
    int r = sd_bus_message_enter_container(m, 'a', "{sv}");
    if (r < 0) return r;
    while ((r = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
        const char* key = nullptr;
        if ((r = sd_bus_message_read(m, "s", &key)) < 0) return r;
        char type = 0;
        const char* contents = nullptr;
        if ((r = sd_bus_message_peek_type(m, &type, &contents)) < 0) return r;
        const std::string name = key;
        const std::string signature = contents ? contents : "";
        if (name == "Percentage" && signature == "d") {
            double value = 0;
            if ((r = sd_bus_message_read(m, "v", "d", &value)) < 0) return r;
            props.percentage = value;
        } else if (name == "State" && signature == "u") {
            uint32_t value = 0;
            if ((r = sd_bus_message_read(m, "v", "u", &value)) < 0) return r;
            props.state = value;
        } else if (name == "IsPresent" && signature == "b") {
            int value = 0;
            if ((r = sd_bus_message_read(m, "v", "b", &value)) < 0) return r;
            props.present = value != 0;
        } else if ((name == "TimeToEmpty" || name == "TimeToFull") && signature == "x") {
            int64_t value = 0;
            if ((r = sd_bus_message_read(m, "v", "x", &value)) < 0) return r;
            (name == "TimeToEmpty" ? props.timeToEmpty : props.timeToFull) = value;
        } else if (std::optional<double>* figure = props.figureNamed(name); figure && signature == "d") {
            double value = 0;
            if ((r = sd_bus_message_read(m, "v", "d", &value)) < 0) return r;
            *figure = value;
        } else if ((r = sd_bus_message_skip(m, "v")) < 0) {
            return r;
        }
        if ((r = sd_bus_message_exit_container(m)) < 0) return r;
    }
    if (r < 0) return r;
    return sd_bus_message_exit_container(m);
}

int getAllProperties(sd_bus* bus, Properties& props, std::string* failure) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int r = sd_bus_call_method(bus, kService, kDisplayDevicePath, kPropertiesInterface, "GetAll",
                               &error, &reply, "s", kDeviceInterface);
    if (r >= 0) r = readPropertyDictionary(reply, props);
    // The text must be built before the error is freed. If the call succeeded but parsing failed,
    // error is unset and the errno text is used.
    if (r < 0 && failure) *failure = errorText(r, &error);
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    return r;
}

// A battery of UPower's that powers the machine: whether it is present,
// and its design capacity and cycles where it gives them.
struct UPowerBattery {
    std::string path;
    bool present = false;
    std::optional<double> energyFullDesign;
    std::optional<int32_t> chargeCycles;
};

// The device at path read with one GetAll (every call is a round trip
// through the bus daemon, which a status line's time feels); none when its
// properties cannot be read or it is not a battery that powers the machine.
std::optional<UPowerBattery> readPowerSupplyBattery(sd_bus* bus, const std::string& path) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int r = sd_bus_call_method(bus, kService, path.c_str(), kPropertiesInterface, "GetAll", &error, &reply, "s",
                               kDeviceInterface);
    sd_bus_error_free(&error);
    UPowerBattery battery;
    battery.path = path;
    std::optional<uint32_t> type;
    std::optional<bool> powerSupply, present;
    if (r >= 0) r = sd_bus_message_enter_container(reply, 'a', "{sv}");
    while (r >= 0 && (r = sd_bus_message_enter_container(reply, 'e', "sv")) > 0) {
        const char* key = nullptr;
        char kind = 0;
        const char* contents = nullptr;
        if ((r = sd_bus_message_read(reply, "s", &key)) < 0) break;
        if ((r = sd_bus_message_peek_type(reply, &kind, &contents)) < 0) break;
        const std::string name = key;
        const std::string signature = contents ? contents : "";
        uint32_t whole = 0;
        int flag = 0, count = 0;
        double figure = 0;
        if (name == "Type" && signature == "u") {
            if ((r = sd_bus_message_read(reply, "v", "u", &whole)) >= 0) type = whole;
        } else if ((name == "PowerSupply" || name == "IsPresent") && signature == "b") {
            if ((r = sd_bus_message_read(reply, "v", "b", &flag)) >= 0)
                (name == "PowerSupply" ? powerSupply : present) = flag != 0;
        } else if (name == "EnergyFullDesign" && signature == "d") {
            if ((r = sd_bus_message_read(reply, "v", "d", &figure)) >= 0) battery.energyFullDesign = figure;
        } else if (name == "ChargeCycles" && signature == "i") {
            if ((r = sd_bus_message_read(reply, "v", "i", &count)) >= 0) battery.chargeCycles = count;
        } else {
            r = sd_bus_message_skip(reply, "v");
        }
        if (r >= 0) r = sd_bus_message_exit_container(reply);
    }
    sd_bus_message_unref(reply);
    if (r < 0 || !type || !powerSupply || !present || *type != kBatteryType || !*powerSupply) return std::nullopt;
    battery.present = *present;
    return battery;
}

// UPower's batteries that power the machine; a device whose properties
// cannot be read is left out.
std::vector<UPowerBattery> powerSupplyBatteries(sd_bus* bus) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int r = sd_bus_call_method(bus, kService, kDaemonPath, kService, "EnumerateDevices", &error, &reply, "");
    sd_bus_error_free(&error);
    std::vector<std::string> paths;
    if (r >= 0 && sd_bus_message_enter_container(reply, 'a', "o") > 0) {
        const char* path = nullptr;
        while (sd_bus_message_read(reply, "o", &path) > 0) paths.emplace_back(path);
    }
    sd_bus_message_unref(reply);
    std::vector<UPowerBattery> batteries;
    for (const std::string& path : paths)
        if (std::optional<UPowerBattery> battery = readPowerSupplyBattery(bus, path)) batteries.push_back(*battery);
    return batteries;
}

// Whether UPower lists batteries that power the machine and every one of
// them is absent. False when it lists none or cannot be asked.
bool allBatteriesAbsent(sd_bus* bus) {
    const std::vector<UPowerBattery> batteries = powerSupplyBatteries(bus);
    return !batteries.empty() &&
           std::none_of(batteries.begin(), batteries.end(), [](const UPowerBattery& b) { return b.present; });
}

// The design capacity and charge cycles of the batteries present. They
// change only with a new battery, so they are read when the source starts.
BatteryFacts readBatteryFacts(sd_bus* bus) {
    BatteryFacts facts;
    double design = 0;
    bool everyDesignKnown = true;
    int present = 0;
    for (const UPowerBattery& battery : powerSupplyBatteries(bus)) {
        if (!battery.present) continue;
        ++present;
        if (measured(battery.energyFullDesign))
            design += *battery.energyFullDesign;
        else
            everyDesignKnown = false;
        if (battery.chargeCycles && *battery.chargeCycles >= 0)
            facts.chargeCycles = std::max(facts.chargeCycles.value_or(0), int(*battery.chargeCycles));
    }
    if (present > 0 && everyDesignKnown) facts.energyFullDesign = design;
    return facts;
}

// The devices are queried only at exactly 0 %. A battery that is present but empty therefore still
// reads as 0 %, and any other percentage clears the flag again.
void checkForAbsentBatteries(sd_bus* bus, Properties& props) {
    props.batteriesAbsent = props.mayHaveNoBattery() && allBatteriesAbsent(bus);
}

// Must be the clock that sd_bus_get_timeout uses for its absolute deadlines, CLOCK_MONOTONIC in
// microseconds.
uint64_t monotonicUsec() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1'000'000 + static_cast<uint64_t>(ts.tv_nsec) / 1000;
}

}  // namespace

// Everything the watcher thread touches. The main thread only sets stopping,
// writes wakeFd and reads connected; the bus is the thread's alone once it runs.
struct UPowerBatterySource::Watch {
    sd_bus* bus = nullptr;
    int wakeFd = -1;                      // eventfd: "connect again" or "stop"
    std::atomic<bool> stopping{false};
    std::atomic<bool> connected{false};   // bus is open
    // Filled by start() before the thread exists, and touched only by the thread afterwards.
    Properties props;
    bool refetch = false;  // a property was invalidated without its value
    bool changed = false;  // props changed since the batteries were last looked at

    ~Watch() {
        disconnect();
        if (wakeFd >= 0) close(wakeFd);
    }

    // Opens the system bus, follows the DisplayDevice's changes and UPower's
    // arrivals on it, and reads the properties. False, and why in *failure,
    // when there is no bus to follow; a UPower that is not there is logged,
    // and read once it arrives.
    bool connect(std::string* failure) {
        bus = openSystemBus(failure);
        if (!bus) return false;
        // Subscribe before the first read so that no change falls in between.
        int r = sd_bus_match_signal(bus, nullptr, nullptr, kDisplayDevicePath, kPropertiesInterface,
                                    "PropertiesChanged", &Watch::onPropertiesChanged, this);
        if (r >= 0) r = sd_bus_add_match(bus, nullptr, kOwnerChangedRule, &Watch::onOwnerChanged, this);
        if (r < 0) {
            *failure = "signal subscription failed: " + errorText(r);
            disconnect();
            return false;
        }
        props = Properties{};
        std::string why;
        if (getAllProperties(bus, props, &why) < 0) {
            consoleLog("battery: UPower DisplayDevice unreadable: " + why);
        } else {
            checkForAbsentBatteries(bus, props);
            props.facts = readBatteryFacts(bus);
        }
        connected = true;
        return true;
    }

    void disconnect() {
        connected = false;
        if (bus) sd_bus_flush_close_unref(bus);
        bus = nullptr;
    }

    // Any thread: ends the wait for the bus or for the next try.
    void wake() const {
        const uint64_t one = 1;
        // A full counter already means "wake up"; nothing to do on failure.
        [[maybe_unused]] const auto written = write(wakeFd, &one, sizeof one);
    }

    // Runs inside sd_bus_process(). The signal's body is read in its fixed order: interface name,
    // changed properties, invalidated names. It only updates props and flags; run() makes the
    // follow-up calls and posts.
    static int onPropertiesChanged(sd_bus_message* m, void* userdata, sd_bus_error*) {
        auto* watch = static_cast<Watch*>(userdata);
        const char* interface = nullptr;
        if (sd_bus_message_read(m, "s", &interface) < 0 || std::strcmp(interface, kDeviceInterface) != 0)
            return 0;
        // Set before parsing, because a dictionary that fails halfway may already have changed
        // props.
        watch->changed = true;
        if (readPropertyDictionary(m, watch->props) < 0) {
            watch->refetch = true;
            return 0;
        }
        // Invalidated names come without values: ask for all of them again.
        if (sd_bus_message_enter_container(m, 'a', "s") > 0) {
            const char* name = nullptr;
            // One name is enough, as a refetch asks for all properties.
            if (sd_bus_message_read(m, "s", &name) > 0) watch->refetch = true;
        }
        return 0;
    }

    // UPower took its name, at its start or back after a restart: what it
    // says now is read afresh. While it is away the last reading stands.
    static int onOwnerChanged(sd_bus_message* m, void* userdata, sd_bus_error*) {
        auto* watch = static_cast<Watch*>(userdata);
        const char *name = nullptr, *oldOwner = nullptr, *newOwner = nullptr;
        if (sd_bus_message_read(m, "sss", &name, &oldOwner, &newOwner) < 0 || !newOwner || !*newOwner) return 0;
        watch->props = Properties{};
        watch->refetch = true;
        watch->changed = true;
        return 0;
    }

    // The bus connection is gone: the reading is unknown until the main
    // thread's timer has the watcher connect again.
    void lose(const ReadingRelay::Poster& poster, BatterySample& last, int error) {
        consoleLog("battery: UPower connection lost (" + errorText(error) + "), trying again every " +
                   std::to_string(int(kReconnectIntervalSeconds)) + " s");
        disconnect();  // before the post: the main thread looks at connected when the reading comes
        last = BatterySample{};
        poster.post(last);
    }

    // Without a bus: waits for the main thread's word, then tries once.
    // False when the watcher cannot wait and ends.
    bool reconnect(const ReadingRelay::Poster& poster, BatterySample& last) {
        uint64_t count = 0;
        while (::read(wakeFd, &count, sizeof count) < 0) {
            if (errno == EINTR) continue;
            consoleLog(std::string("battery: UPower watcher stops: ") + std::strerror(errno));
            return false;
        }
        if (stopping) return true;
        std::string failure;
        if (!connect(&failure)) return true;  // said when it was lost; the timer asks again
        consoleLog("battery: UPower connection back");
        last = props.sample();
        // Posted even when unchanged: it tells the main thread that the bus is back.
        poster.post(last);
        return true;
    }

    void run(ReadingRelay::Poster poster, BatterySample last) {
        while (!stopping) {
            if (!bus) {
                if (!reconnect(poster, last)) return;
                continue;
            }
            int r = sd_bus_process(bus, nullptr);
            if (r < 0) {
                lose(poster, last, r);
                continue;
            }
            if (r > 0) continue;  // more may be queued
            if (refetch) {
                refetch = false;
                std::string failure;
                // Read again with the battery's facts: UPower may have come back with another one.
                if (getAllProperties(bus, props, &failure) < 0)
                    consoleLog("battery: UPower properties: " + failure);
                else
                    props.facts = readBatteryFacts(bus);
            }
            if (changed) {
                changed = false;
                checkForAbsentBatteries(bus, props);
            }
            if (BatterySample sample = props.sample(); !(sample == last)) {
                last = sample;
                poster.post(std::move(sample));
            }

            const int events = sd_bus_get_events(bus);
            if (events < 0) {
                lose(poster, last, events);
                continue;
            }
            pollfd fds[2] = {{sd_bus_get_fd(bus), static_cast<short>(events), 0}, {wakeFd, POLLIN, 0}};
            uint64_t until = UINT64_MAX;
            sd_bus_get_timeout(bus, &until);
            int timeoutMs = -1;
            if (until != UINT64_MAX) {
                const uint64_t now = monotonicUsec();
                timeoutMs = until <= now ? 0
                                         : static_cast<int>(std::min<uint64_t>((until - now + 999) / 1000, 60'000));
            }
            if (poll(fds, 2, timeoutMs) < 0 && errno != EINTR) {
                consoleLog(std::string("battery: UPower watcher stops: ") + std::strerror(errno));
                return;
            }
            // A try the timer asked for just before the bus came back: nothing to do.
            if (fds[1].revents & POLLIN) {
                uint64_t count = 0;
                [[maybe_unused]] const auto got = ::read(wakeFd, &count, sizeof count);
            }
        }
    }
};

UPowerBatterySource::UPowerBatterySource() = default;

UPowerBatterySource::~UPowerBatterySource() { stop(); }

BatteryState UPowerBatterySource::mapState(uint32_t upowerState) {
    switch (upowerState) {
    case 1: return BatteryState::Charging;
    case 4: case 5: return BatteryState::Full;  // fully charged; pending charge (plugged in, not charging)
    case 2: case 3: case 6: return BatteryState::Unplugged;  // discharging; empty; pending discharge
    default: return BatteryState::Unknown;
    }
}

// Opens a connection of its own and blocks for the answer. False also covers a missing bus and a
// failed call.
bool UPowerBatterySource::available() {
    sd_bus* bus = openSystemBus(nullptr);
    if (!bus) return false;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    int present = 0;
    const int r = sd_bus_get_property_trivial(bus, kService, kDisplayDevicePath, kDeviceInterface,
                                              "IsPresent", &error, 'b', &present);
    sd_bus_error_free(&error);
    sd_bus_flush_close_unref(bus);
    return r >= 0 && present;
}

std::optional<BatterySample> UPowerBatterySource::readOnce(std::string* failure) {
    std::string why;
    sd_bus* bus = openSystemBus(&why);
    if (!bus) {
        if (failure) *failure = why;
        return std::nullopt;
    }
    Properties props;
    std::optional<BatterySample> sample;
    if (getAllProperties(bus, props, &why) < 0) {
        why = "UPower's DisplayDevice cannot be read (" + why + ")";
    } else {
        checkForAbsentBatteries(bus, props);
        props.facts = readBatteryFacts(bus);
        if (props.hasNoBattery())
            why = "UPower reports no battery";
        else
            sample = props.sample();
    }
    sd_bus_flush_close_unref(bus);
    if (!sample && failure) *failure = why;
    return sample;
}

void UPowerBatterySource::start(RunLoop& loop, std::function<void(BatteryReading)> onReading) {
    stop();
    sample_ = BatterySample{};
    loop_ = &loop;
    auto poster = relay_.open(loop, [this, onReading = std::move(onReading)](const BatterySample& s) {
        sample_ = s;
        followConnection();
        onReading(s.reading);
    });

    auto watch = std::make_unique<Watch>();
    std::string failure;
    if (!watch->connect(&failure)) consoleLog("battery: UPower unavailable: " + failure);
    sample_ = watch->props.sample();

    watch->wakeFd = eventfd(0, EFD_CLOEXEC);
    if (watch->wakeFd < 0) {
        consoleLog(std::string("battery: no eventfd for the UPower watcher: ") + std::strerror(errno));
        return;
    }
    try {
        watcher_ = std::thread(&Watch::run, watch.get(), poster, sample_);
    } catch (const std::system_error& e) {
        consoleLog(std::string("battery: cannot start the UPower watcher: ") + e.what());
        return;
    }
    watch_ = std::move(watch);
    followConnection();
}

void UPowerBatterySource::followConnection() {
    if (watch_ && !watch_->connected) {
        if (!reconnectTimer_)
            reconnectTimer_ = Timer::scheduled(*loop_, kReconnectIntervalSeconds, TimerRepeat::Repeating,
                                               [this](Timer&) { watch_->wake(); });
    } else if (reconnectTimer_) {
        reconnectTimer_->invalidate();
        reconnectTimer_.reset();
    }
}

void UPowerBatterySource::stop() {
    relay_.close();
    if (reconnectTimer_) reconnectTimer_->invalidate();
    reconnectTimer_.reset();
    if (watcher_.joinable()) {
        watch_->stopping = true;
        watch_->wake();
        watcher_.join();
    }
    watch_.reset();
}

}  // namespace zvp
