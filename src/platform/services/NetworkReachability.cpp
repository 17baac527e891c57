#include "platform/services/NetworkReachability.h"

#include <systemd/sd-bus.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace zvp {

namespace {

constexpr const char* kService = "org.freedesktop.NetworkManager";
constexpr const char* kPath = "/org/freedesktop/NetworkManager";
constexpr uint64_t kCallTimeoutUsec = 250'000;

// The route tables are small; a longer one is read only this far.
constexpr int kMaxRouteLines = 4096;
constexpr unsigned long kRouteUp = 0x0001;      // RTF_UP
constexpr unsigned long kRouteReject = 0x0200;  // RTF_REJECT: "unreachable"

// Reads one unsigned property of NetworkManager without starting it.
std::optional<uint32_t> readProperty(sd_bus* bus, const char* name) {
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    std::optional<uint32_t> value;
    int r = sd_bus_message_new_method_call(bus, &call, kService, kPath, "org.freedesktop.DBus.Properties", "Get");
    if (r >= 0) r = sd_bus_message_append(call, "ss", kService, name);
    if (r >= 0) r = sd_bus_message_set_auto_start(call, 0);
    if (r >= 0) r = sd_bus_call(bus, call, kCallTimeoutUsec, &error, &reply);
    uint32_t read = 0;
    if (r >= 0 && sd_bus_message_read(reply, "v", "u", &read) >= 0) value = read;
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
    sd_bus_error_free(&error);
    return value;
}

bool allZeros(const std::string& hex) {
    return !hex.empty() && hex.find_first_not_of('0') == std::string::npos;
}

unsigned long hexValue(const std::string& hex) {
    try {
        return std::stoul(hex, nullptr, 16);
    } catch (...) {
        return 0;
    }
}

// /proc/net/route: a header, then "Iface Destination Gateway Flags RefCnt
// Use Metric Mask ...", addresses in hexadecimal.
bool ipv4HasDefaultRoute(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    for (int n = 0; n < kMaxRouteLines && std::getline(in, line); ++n) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags, refCount, use, metric, mask;
        if (!(fields >> iface >> destination >> gateway >> flags >> refCount >> use >> metric >> mask)) continue;
        const unsigned long f = hexValue(flags);
        if (allZeros(destination) && allZeros(mask) && (f & kRouteUp) && !(f & kRouteReject)) return true;
    }
    return false;
}

// /proc/net/ipv6_route: "destination prefix source prefix next-hop metric
// refcount use flags iface". The kernel keeps an "unreachable" default route
// on lo; it has the reject flag.
bool ipv6HasDefaultRoute(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    for (int n = 0; n < kMaxRouteLines && std::getline(in, line); ++n) {
        std::istringstream fields(line);
        std::string destination, prefix, source, sourcePrefix, nextHop, metric, refCount, use, flags, iface;
        if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refCount >> use >>
              flags >> iface))
            continue;
        const unsigned long f = hexValue(flags);
        if (allZeros(destination) && allZeros(prefix) && (f & kRouteUp) && !(f & kRouteReject) && iface != "lo")
            return true;
    }
    return false;
}

}  // namespace

NetworkReachability::NetworkReachability(std::optional<bool> fixedAnswer, RouteTables routes)
    : fixedAnswer_(fixedAnswer), routes_(std::move(routes)) {}

bool NetworkReachability::isReachable() const {
    if (fixedAnswer_) return *fixedAnswer_;
    if (const std::optional<bool> verdict = networkManagerVerdict()) return *verdict;
    return hasDefaultRoute(routes_);
}

std::optional<bool> NetworkReachability::networkManagerVerdict() {
    sd_bus* bus = nullptr;
    if (sd_bus_open_system(&bus) < 0) return std::nullopt;
    std::optional<bool> verdict;
    // NMConnectivityState: 1 none, 2 portal, 3 limited, 4 full; 0 unknown
    // (checking switched off): then the NMState says whether the machine is
    // connected globally (70).
    if (const std::optional<uint32_t> connectivity = readProperty(bus, "Connectivity")) {
        if (*connectivity != 0) {
            verdict = *connectivity == 4;
        } else if (const std::optional<uint32_t> state = readProperty(bus, "State"); state && *state != 0) {
            verdict = *state == 70;
        }
    }
    sd_bus_flush_close_unref(bus);
    return verdict;
}

bool NetworkReachability::hasDefaultRoute(const RouteTables& routes) {
    return ipv4HasDefaultRoute(routes.ipv4) || ipv6HasDefaultRoute(routes.ipv6);
}

}  // namespace zvp
