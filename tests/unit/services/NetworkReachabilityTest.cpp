#include "ServicesTestSupport.h"
#include "unit/device/FakeSystemBus.h"

#include "platform/services/NetworkReachability.h"

#include <gtest/gtest.h>

#include <cstddef>

using namespace zvp;
using namespace zvp::testing;

namespace {

constexpr const char* kIpv4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// Destination and mask are both zero, which makes this the default route. Flags 0003 are the up
// bit (1) plus the gateway bit (2).
constexpr const char* kIpv4Default = "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
// Differs from the line above only in its flags: 0002 keeps the gateway bit but lacks the up bit.
constexpr const char* kIpv4DefaultDown = "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n";
constexpr const char* kIpv4Local = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
constexpr const char* kIpv6Default =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fd000000000000000000000000000001 "
    "00000400 00000002 00000000 00000003     eth0\n";
// The kernel's own "unreachable" default route.
constexpr const char* kIpv6Unreachable =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 00000000000000000000000000000000 "
    "ffffffff 00000001 00000000 00200200       lo\n";
// The prefix length is hexadecimal, so 40 means 64 bits; only a length of 00 can be a default
// route.
constexpr const char* kIpv6Local =
    "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 00000000000000000000000000000000 "
    "00000100 00000002 00000000 00000001     eth0\n";

struct FakeNetworkManager {
    uint32_t connectivity = 0;  // service thread only
    uint32_t state = 0;
};

// With no getter, sd-bus reads each value straight from the object at the given offset, so the
// fields must stay 32-bit unsigned to match "u".
const sd_bus_vtable kManagerVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Connectivity", "u", nullptr, offsetof(FakeNetworkManager, connectivity), 0),
    SD_BUS_PROPERTY("State", "u", nullptr, offsetof(FakeNetworkManager, state), 0),
    SD_BUS_VTABLE_END};

}  // namespace

TEST(NetworkReachability, ADefaultRouteThatIsUpCounts) {
    TempFolder folder;
    const struct {
        std::string ipv4;
        std::string ipv6;
        bool reachable;
        const char* what;
    } cases[] = {
        {std::string(kIpv4Header) + kIpv4Local + kIpv4Default, kIpv6Unreachable, true, "IPv4 default route"},
        {std::string(kIpv4Header) + kIpv4Local, std::string(kIpv6Local) + kIpv6Default, true, "IPv6 default route"},
        {std::string(kIpv4Header) + kIpv4Local, std::string(kIpv6Local) + kIpv6Unreachable, false, "local routes only"},
        {std::string(kIpv4Header) + kIpv4DefaultDown, "", false, "a default route that is down"},
        {kIpv4Header, "", false, "no routes"},
        {"", "", false, "empty tables"},
    };
    for (const auto& c : cases) {
        writeFile(folder / "route", c.ipv4);
        writeFile(folder / "ipv6_route", c.ipv6);
        EXPECT_EQ(NetworkReachability::hasDefaultRoute({folder / "route", folder / "ipv6_route"}), c.reachable)
            << c.what;
    }
    // Tables that cannot be read count as having no default route.
    EXPECT_FALSE(NetworkReachability::hasDefaultRoute({folder / "missing", folder / "missing6"}));
}

TEST(NetworkReachability, NetworkManagerDecidesWhereItRunsAndRoutesWhereItCannotTell) {
    FakeSystemBus bus;
    if (!bus.ok()) GTEST_SKIP() << "no dbus-daemon to stand in for the system bus";
    TempFolder folder;
    writeFile(folder / "route", std::string(kIpv4Header) + kIpv4Default);
    // Only the IPv4 table was written; the IPv6 path names a file that does not exist.
    const RouteTables routes{folder / "route", folder / "ipv6_route"};

    EXPECT_EQ(NetworkReachability::networkManagerVerdict(), std::nullopt) << "NetworkManager is not running";
    EXPECT_TRUE(NetworkReachability(std::nullopt, routes).isReachable()) << "the route decides";

    FakeNetworkManager manager;
    bus.call([&](sd_bus* b) {
        ASSERT_GE(sd_bus_add_object_vtable(b, nullptr, "/org/freedesktop/NetworkManager",
                                           "org.freedesktop.NetworkManager", kManagerVtable, &manager),
                  0);
        ASSERT_GE(sd_bus_request_name(b, "org.freedesktop.NetworkManager", 0), 0);
    });
    const struct {
        uint32_t connectivity;
        uint32_t state;
        std::optional<bool> verdict;
        const char* what;
    } cases[] = {
        {4, 70, true, "full connectivity"},
        {3, 70, false, "limited"},
        {2, 70, false, "behind a captive portal"},
        {1, 20, false, "none"},
        {0, 70, true, "checking off, connected globally"},
        {0, 50, false, "checking off, connected locally"},
        {0, 0, std::nullopt, "NetworkManager does not know"},
    };
    // The default route stays in place throughout, so each false answer shows the manager
    // overruling it. State matters only while connectivity is 0: {3, 70} is false although {0, 70}
    // is true. With {0, 0} there is no verdict, and value_or(true) stands for the route's answer.
    for (const auto& c : cases) {
        // The values are changed through the bus helper because the service thread is the one that
        // uses them.
        bus.call([&](sd_bus*) {
            manager.connectivity = c.connectivity;
            manager.state = c.state;
        });
        EXPECT_EQ(NetworkReachability::networkManagerVerdict(), c.verdict) << c.what;
        EXPECT_EQ(NetworkReachability(std::nullopt, routes).isReachable(), c.verdict.value_or(true)) << c.what;
    }
}

TEST(NetworkReachability, AFixedAnswerAsksNothing) {
    // Neither path exists, so a true answer can come only from the fixed value.
    const RouteTables nowhere{"/nonexistent/route", "/nonexistent/ipv6_route"};
    EXPECT_TRUE(NetworkReachability(true, nowhere).isReachable());
    EXPECT_FALSE(NetworkReachability(false, {}).isReachable());
}
