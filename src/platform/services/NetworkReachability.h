// Whether the network is reachable, for the rating prompt's launch check.
//
// Asks NetworkManager's Connectivity on the system bus when it runs (a short
// time-out, never starting it); where it does not run, or cannot tell, a
// default route in /proc/net/route or /proc/net/ipv6_route counts. Headless
// runs give a fixed answer and never ask the host.
//
// Thread contract: isReachable() blocks for up to about half a second and is
// meant for a background thread; any thread may call it, several at once.
#pragma once

#include <filesystem>
#include <optional>

namespace zvp {

// The kernel's route tables, as text.
struct RouteTables {
    std::filesystem::path ipv4 = "/proc/net/route";
    std::filesystem::path ipv6 = "/proc/net/ipv6_route";
};

class NetworkReachability {
public:

    // fixedAnswer: the answer of every call (headless --network up|down);
    // nothing means ask the system.
    explicit NetworkReachability(std::optional<bool> fixedAnswer = std::nullopt, RouteTables routes = {});

    bool isReachable() const;

    // NetworkManager's verdict: full connectivity is reachable; none, a
    // captive portal or limited is not; nothing when NetworkManager is not on
    // the system bus or does not know.
    static std::optional<bool> networkManagerVerdict();
    // Whether either table holds a usable default route.
    static bool hasDefaultRoute(const RouteTables& routes);

private:
    std::optional<bool> fixedAnswer_;
    RouteTables routes_;
};

}  // namespace zvp
