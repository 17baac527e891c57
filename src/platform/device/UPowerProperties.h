// What UPower's DisplayDevice says in the properties the battery source
// reads, taken from a GetAll reply or a PropertiesChanged signal, and the
// reading and time they make. Reading a message needs no bus connection:
// the functions only walk the message they are given, so a reply of any
// shape can be tried on them directly.
//
// Pure functions of their arguments; any thread.
#pragma once

#include "platform/device/BatterySource.h"

#include <cstdint>
#include <optional>
#include <string>

struct sd_bus_message;

namespace zvp {

// A figure of UPower's that holds a measure: finite and above 0 (its 0 is
// "unknown"); else none.
std::optional<double> upowerMeasure(std::optional<double> value);

// What UPower's battery devices say that its DisplayDevice does not: the
// design capacity, the charge cycles and the charge limit of the batteries
// that power the machine.
struct UPowerBatteryFacts {
    std::optional<double> energyFullDesign;  // Wh, the sum, when every battery gives one
    std::optional<int> chargeCycles;         // the most of any battery; UPower's -1 is "unknown"
    std::optional<int> chargeLimit;          // the highest end threshold, while every battery keeps one

    bool operator==(const UPowerBatteryFacts&) const = default;
};

struct UPowerProperties {
    std::optional<double> percentage;
    std::optional<uint32_t> state;
    std::optional<bool> present;
    std::optional<int64_t> timeToEmpty, timeToFull;  // seconds; UPower's 0 is "unknown"
    std::optional<double> energy, energyFull, energyRate, voltage;  // Wh, W, V
    // Read from the battery devices, not from these properties (see UPowerBatterySource).
    UPowerBatteryFacts facts;
    // Every battery UPower lists is absent (asked of the daemon only when
    // mayHaveNoBattery(); see UPowerBatterySource).
    bool batteriesAbsent = false;

    // The property of one of the figures above by its name, or none.
    std::optional<double>* figureNamed(const std::string& name);

    bool hasNoBattery() const { return (present && !*present) || batteriesAbsent; }
    // The level and state; unknown where a property is missing or is not a number.
    BatteryReading reading() const;
    // TimeToEmpty or TimeToFull, where believable for the state.
    BatteryTime time() const;
    // The charge limit whenever one is kept; the rest measured only while
    // UPower knows the capacity (EnergyFull): its Percentage is the finer
    // level, its times the battery's own.
    BatteryMeasurement measurement() const;
    BatterySample sample() const { return {reading(), time(), measurement()}; }
    // With its batteries all removed, UPower's DisplayDevice still reports
    // 0 % and a state taken from the line power; only then is it worth asking.
    bool mayHaveNoBattery() const { return percentage && *percentage == 0; }
};

// UPower's device state to ours: 1 charging; 4 fully charged and 5 pending
// charge (plugged, not charging) full; 2 discharging, 3 empty and 6 pending
// discharge unplugged; anything else unknown.
BatteryState upowerBatteryState(uint32_t upowerState);

// Reads an a{sv} dictionary at the message's position into props; entries of
// other names or of unexpected types are skipped. sd-bus's negative error
// when the message is not such a dictionary (props may then hold part of it).
int readUPowerProperties(sd_bus_message* m, UPowerProperties& props);

// A PropertiesChanged signal's body (interface, changed a{sv}, invalidated as).
enum class UPowerChange {
    OtherInterface,  // not the device interface: nothing was read
    Read,            // props hold the changed values
    ReadAgain,       // unreadable, or names invalidated without values: ask for them all
};
UPowerChange readUPowerPropertiesChanged(sd_bus_message* m, UPowerProperties& props);

}  // namespace zvp
