/*
 * Turns a D-Bus a{sv} dictionary into UPowerProperties and derives from it the level, state, time
 * and measurement the battery source hands on. The two readers walk a message from its current
 * position and overwrite just the fields whose entries it carries, so a change signal can be
 * merged into props filled by an earlier full reply. The derivations go through reading(), so a
 * missing battery or an unusable percentage affects time() and measurement() as well.
 */
#include "platform/device/UPowerProperties.h"

#include <systemd/sd-bus.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace zvp {

namespace {

constexpr const char* kDeviceInterface = "org.freedesktop.UPower.Device";

}  // namespace

std::optional<double> upowerMeasure(std::optional<double> value) {
    return value && std::isfinite(*value) && *value > 0 ? value : std::nullopt;
}

// Points into this object, so a reader can fill any of the four doubles through one branch; a null
// result sends the entry on to be skipped.
std::optional<double>* UPowerProperties::figureNamed(const std::string& name) {
    if (name == "Energy") return &energy;
    if (name == "EnergyFull") return &energyFull;
    if (name == "EnergyRate") return &energyRate;
    if (name == "Voltage") return &voltage;
    return nullptr;
}

BatteryReading UPowerProperties::reading() const {
    // Checked before the percentage, so that a 0 % reported with no battery present does not pass
    // for an empty battery.
    if (hasNoBattery()) return {};
    BatteryReading r;
    // A percentage that is not a number is no reading: NaN would also
    // differ from itself and count as a new level on every read.
    if (percentage && std::isfinite(*percentage))
        r.level = static_cast<float>(std::clamp(*percentage, 0.0, 100.0) / 100.0);
    // Independent of the percentage: a state can be known while the level is not.
    if (state) r.state = upowerBatteryState(*state);
    return r;
}

BatteryTime UPowerProperties::time() const {
    auto seconds = [](std::optional<int64_t> s) { return s ? std::optional<double>(double(*s)) : std::nullopt; };
    return plausibleBatteryTime(reading().state, seconds(timeToEmpty), seconds(timeToFull));
}

BatteryMeasurement UPowerProperties::measurement() const {
    if (hasNoBattery()) return {};
    BatteryMeasurement m;
    // Set ahead of the capacity check, so an EnergyFull of 0 still gives a measurement carrying
    // the limit.
    m.chargeLimitPercent = facts.chargeLimit;
    m.energyFullWh = upowerMeasure(energyFull);
    if (!m.energyFullWh) return m;
    m.energyFullDesignWh = facts.energyFullDesign;
    // Zero is accepted here, where upowerMeasure() would drop it: with a known capacity, 0 Wh is a
    // drained battery.
    m.energyNowWh = energy && std::isfinite(*energy) && *energy >= 0 ? energy : std::nullopt;
    // A negative or NaN rate is left for the meter to refuse.
    m.rateW = energyRate;
    m.voltageV = upowerMeasure(voltage);
    m.cycleCount = facts.chargeCycles;
    const float level = reading().level;
    // Dereferencing percentage relies on BatteryReading's default level being negative; a level of
    // 0 or more then means a finite percentage was found. At 56.78 % this keeps the double, not
    // the float 0.5678.
    if (level >= 0) m.levelPercent = std::clamp(*percentage, 0.0, 100.0);
    m.ownTime = time();
    return m;
}

BatteryState upowerBatteryState(uint32_t upowerState) {
    switch (upowerState) {
    case 1: return BatteryState::Charging;
    case 4: case 5: return BatteryState::Full;  // fully charged; pending charge (plugged in, not charging)
    case 2: case 3: case 6: return BatteryState::Unplugged;  // discharging; empty; pending discharge
    default: return BatteryState::Unknown;
    }
}

int readUPowerProperties(sd_bus_message* m, UPowerProperties& props) {
    int r = sd_bus_message_enter_container(m, 'a', "{sv}");
    if (r < 0) return r;
    // Positive for each entry, 0 at the end of the array, negative on an error, which the check
    // after the loop returns.
    while ((r = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
        const char* key = nullptr;
        if ((r = sd_bus_message_read(m, "s", &key)) < 0) return r;
        char type = 0;
        const char* contents = nullptr;
        // Peeking does not consume the variant, so a known name with an unexpected type can be
        // skipped instead of failing the whole read.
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
            // sd-bus stores a boolean through an int pointer; a bool here would be overrun.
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
        // sd-bus refuses to leave an entry with unread contents, so every branch above has to
        // consume the variant.
        if ((r = sd_bus_message_exit_container(m)) < 0) return r;
    }
    if (r < 0) return r;
    // Leaves the position just after the dictionary, where a change signal has its invalidated
    // names.
    return sd_bus_message_exit_container(m);
}

UPowerChange readUPowerPropertiesChanged(sd_bus_message* m, UPowerProperties& props) {
    const char* interface = nullptr;
    if (sd_bus_message_read(m, "s", &interface) < 0 || std::strcmp(interface, kDeviceInterface) != 0)
        return UPowerChange::OtherInterface;
    // props may be half updated at this point, so the caller needs a full read before relying on
    // them.
    if (readUPowerProperties(m, props) < 0) return UPowerChange::ReadAgain;
    // Invalidated names come without values.
    if (sd_bus_message_enter_container(m, 'a', "s") > 0) {
        const char* name = nullptr;
        // One name is enough, whichever it is: a property not kept in props asks for a full read
        // too.
        if (sd_bus_message_read(m, "s", &name) > 0) return UPowerChange::ReadAgain;
    }
    return UPowerChange::Read;
}

}  // namespace zvp
