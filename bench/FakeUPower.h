// UPower as the benchmarks serve it on a private system bus (FakeSystemBus,
// tests/unit/device): one laptop battery, discharging at 57 % with 2.5 hours
// left, published as its own device and as the DisplayDevice, with the
// daemon's object that lists it. Enough of UPower's interface for the
// program's UPower source, `upower -i` and the battery tools measured beside
// the program (gnome-power-statistics reads the daemon, the devices, their
// history and statistics: both empty here).
#pragma once

#include <systemd/sd-bus.h>

#include <cstddef>
#include <cstdint>

namespace zvp::bench {

// Publishes fixed battery values over D-Bus with two static sd-bus tables and no getter code. Each
// property entry holds an offset into a plain struct, and serveFakeUPower registers the table
// together with that struct's address, so sd-bus finds a value by adding the two. Both devices
// share one table and differ only in the struct behind them. The method handlers ignore that
// address and answer from constants.
inline constexpr const char* kUPowerService = "org.freedesktop.UPower";
inline constexpr const char* kUPowerDaemonPath = "/org/freedesktop/UPower";
inline constexpr const char* kUPowerBatteryPath = "/org/freedesktop/UPower/devices/battery_BAT0";
inline constexpr const char* kUPowerDisplayDevicePath = "/org/freedesktop/UPower/devices/DisplayDevice";

// The properties of org.freedesktop.UPower.Device, as UPower 0.99 names them.
struct FakeUPowerDevice {
    // A string property without a getter is read through a char pointer stored at the offset, so
    // these fields have to stay pointers; an inline char array would be misread.
    const char* nativePath = "BAT0";
    const char* vendor = "Bench";
    const char* model = "Laptop battery";
    const char* serial = "1";
    uint64_t updateTime = 1766000000;
    uint32_t type = 2;  // battery
    // sd-bus reads a "b" property as an int, so the flags here are int; a one-byte bool would make
    // it read the neighbouring bytes too.
    int powerSupply = 1;
    int hasHistory = 1;
    int hasStatistics = 1;
    int online = 0;
    // These figures are separate literals that have to agree: 28.5 / 50 gives the 57 % in
    // percentage, and 50 / 52 gives the 96.2 in capacity. Change one and the others need working
    // out again.
    double energy = 28.5, energyEmpty = 0, energyFull = 50, energyFullDesign = 52, energyRate = 11.4;
    double voltage = 11.1;
    int32_t chargeCycles = 120;
    double luminosity = 0;
    // In seconds: 28.5 Wh at 11.4 W lasts 2.5 h, which is 9000 s.
    int64_t timeToEmpty = 9000;
    int64_t timeToFull = 0;
    double percentage = 57.0;
    double temperature = 0;
    int isPresent = 1;
    uint32_t state = 2;  // discharging
    int isRechargeable = 1;
    double capacity = 96.2;
    uint32_t technology = 1;  // lithium ion
    uint32_t warningLevel = 1;  // none
    uint32_t batteryLevel = 1;  // none: the level is a percentage
    const char* iconName = "battery-good-symbolic";
};

// The properties of org.freedesktop.UPower.
struct FakeUPowerDaemon {
    const char* daemonVersion = "0.99.20";
    int onBattery = 1;
    int lidIsClosed = 0;
    int lidIsPresent = 1;
};

// The two devices are separate copies that start from the same defaults, so a test value set on
// battery has to be set on display as well.
struct FakeUPower {
    FakeUPowerDaemon daemon;
    FakeUPowerDevice battery;
    FakeUPowerDevice display;  // the DisplayDevice: the battery, as a composite
};

namespace detail {

// The null getter makes sd-bus read the field directly, and nothing checks the signature against
// the field's type: "t" and "x" need 64 bits, "u" and "i" 32, "d" a double. With flags 0 a changed
// field shows at the next read but is not announced by a signal.
#define ZVP_DEVICE_PROPERTY(name, signature, field) \
    SD_BUS_PROPERTY(name, signature, nullptr, offsetof(FakeUPowerDevice, field), 0)

// The signature is that of one element, without the leading "a". Opening and closing the container
// with nothing inside still records the element type, so the reply matches what the table
// declares.
inline int replyEmptyArray(sd_bus_message* call, const char* signature) {
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(call, &reply);
    // Each step runs only if the one before succeeded, so r keeps the first error.
    if (r >= 0) r = sd_bus_message_open_container(reply, 'a', signature);
    if (r >= 0) r = sd_bus_message_close_container(reply);
    // With a null bus, the reply goes out on the bus the message belongs to.
    if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
    // Drops this function's own reference on success and failure alike; unref accepts the null
    // left when creation failed.
    sd_bus_message_unref(reply);
    return r;
}

inline int refresh(sd_bus_message* call, void*, sd_bus_error*) { return sd_bus_reply_method_return(call, ""); }
inline int getHistory(sd_bus_message* call, void*, sd_bus_error*) { return replyEmptyArray(call, "(udu)"); }
inline int getStatistics(sd_bus_message* call, void*, sd_bus_error*) { return replyEmptyArray(call, "(dd)"); }

// sd-bus keeps a pointer to the table, so it needs static storage.
inline const sd_bus_vtable kDeviceVtable[] = {
    SD_BUS_VTABLE_START(0),
    ZVP_DEVICE_PROPERTY("NativePath", "s", nativePath),
    ZVP_DEVICE_PROPERTY("Vendor", "s", vendor),
    ZVP_DEVICE_PROPERTY("Model", "s", model),
    ZVP_DEVICE_PROPERTY("Serial", "s", serial),
    ZVP_DEVICE_PROPERTY("UpdateTime", "t", updateTime),
    ZVP_DEVICE_PROPERTY("Type", "u", type),
    ZVP_DEVICE_PROPERTY("PowerSupply", "b", powerSupply),
    ZVP_DEVICE_PROPERTY("HasHistory", "b", hasHistory),
    ZVP_DEVICE_PROPERTY("HasStatistics", "b", hasStatistics),
    ZVP_DEVICE_PROPERTY("Online", "b", online),
    ZVP_DEVICE_PROPERTY("Energy", "d", energy),
    ZVP_DEVICE_PROPERTY("EnergyEmpty", "d", energyEmpty),
    ZVP_DEVICE_PROPERTY("EnergyFull", "d", energyFull),
    ZVP_DEVICE_PROPERTY("EnergyFullDesign", "d", energyFullDesign),
    ZVP_DEVICE_PROPERTY("EnergyRate", "d", energyRate),
    ZVP_DEVICE_PROPERTY("Voltage", "d", voltage),
    ZVP_DEVICE_PROPERTY("ChargeCycles", "i", chargeCycles),
    ZVP_DEVICE_PROPERTY("Luminosity", "d", luminosity),
    ZVP_DEVICE_PROPERTY("TimeToEmpty", "x", timeToEmpty),
    ZVP_DEVICE_PROPERTY("TimeToFull", "x", timeToFull),
    ZVP_DEVICE_PROPERTY("Percentage", "d", percentage),
    ZVP_DEVICE_PROPERTY("Temperature", "d", temperature),
    ZVP_DEVICE_PROPERTY("IsPresent", "b", isPresent),
    ZVP_DEVICE_PROPERTY("State", "u", state),
    ZVP_DEVICE_PROPERTY("IsRechargeable", "b", isRechargeable),
    ZVP_DEVICE_PROPERTY("Capacity", "d", capacity),
    ZVP_DEVICE_PROPERTY("Technology", "u", technology),
    ZVP_DEVICE_PROPERTY("WarningLevel", "u", warningLevel),
    ZVP_DEVICE_PROPERTY("BatteryLevel", "u", batteryLevel),
    ZVP_DEVICE_PROPERTY("IconName", "s", iconName),
    SD_BUS_METHOD("Refresh", "", "", refresh, 0),
    SD_BUS_METHOD("GetHistory", "suu", "a(udu)", getHistory, 0),
    SD_BUS_METHOD("GetStatistics", "s", "a(dd)", getStatistics, 0),
    SD_BUS_VTABLE_END};

#undef ZVP_DEVICE_PROPERTY

inline int enumerateDevices(sd_bus_message* call, void*, sd_bus_error*) {
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(call, &reply);
    // An array argument is its count followed by its elements. Only the battery is listed; clients
    // get the DisplayDevice's path from getDisplayDevice.
    if (r >= 0) r = sd_bus_message_append(reply, "ao", 1, kUPowerBatteryPath);
    if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
}
inline int getDisplayDevice(sd_bus_message* call, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(call, "o", kUPowerDisplayDevicePath);
}
inline int getCriticalAction(sd_bus_message* call, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(call, "s", "PowerOff");
}

inline const sd_bus_vtable kDaemonVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("DaemonVersion", "s", nullptr, offsetof(FakeUPowerDaemon, daemonVersion), 0),
    SD_BUS_PROPERTY("OnBattery", "b", nullptr, offsetof(FakeUPowerDaemon, onBattery), 0),
    SD_BUS_PROPERTY("LidIsClosed", "b", nullptr, offsetof(FakeUPowerDaemon, lidIsClosed), 0),
    SD_BUS_PROPERTY("LidIsPresent", "b", nullptr, offsetof(FakeUPowerDaemon, lidIsPresent), 0),
    SD_BUS_METHOD("EnumerateDevices", "", "ao", enumerateDevices, 0),
    SD_BUS_METHOD("GetDisplayDevice", "", "o", getDisplayDevice, 0),
    SD_BUS_METHOD("GetCriticalAction", "", "s", getCriticalAction, 0),
    SD_BUS_SIGNAL("DeviceAdded", "o", 0),
    SD_BUS_SIGNAL("DeviceRemoved", "o", 0),
    SD_BUS_VTABLE_END};

}  // namespace detail

// Publishes the daemon and its two devices on bus and takes UPower's name.
// The objects must outlive the bus connection. False when the bus refused.
inline bool serveFakeUPower(sd_bus* bus, FakeUPower& upower) {
    const char* kDevice = "org.freedesktop.UPower.Device";
    // The name is requested last, so a client that waits for it finds all three objects in place.
    // The null slots tie the registrations to the bus's lifetime, and a failure midway leaves the
    // earlier ones registered.
    return sd_bus_add_object_vtable(bus, nullptr, kUPowerDaemonPath, kUPowerService, detail::kDaemonVtable,
                                    &upower.daemon) >= 0 &&
           sd_bus_add_object_vtable(bus, nullptr, kUPowerBatteryPath, kDevice, detail::kDeviceVtable,
                                    &upower.battery) >= 0 &&
           sd_bus_add_object_vtable(bus, nullptr, kUPowerDisplayDevicePath, kDevice, detail::kDeviceVtable,
                                    &upower.display) >= 0 &&
           sd_bus_request_name(bus, kUPowerService, 0) >= 0;
}

}  // namespace zvp::bench
