/*
 * Asks whether location services are on, first through the direct call locationServicesEnabled()
 * and then through LocationServices::checkEnabled(), which answers later on the run loop. The bus
 * tests put GeoClue on a private bus in one of three conditions: absent, running, or merely
 * activatable. FakeSystemBus points the process at that bus, so it has to be built before the
 * question is asked. Where it cannot start, the test is skipped.
 */
#include "FakeSystemBus.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/LocationServices.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

using namespace zvp;
using zvp::testing::FakeSystemBus;

namespace {

constexpr const char* kGeoClue = "org.freedesktop.GeoClue2";

struct FakeManager {
    // Must stay a uint32_t: the vtable hands sd-bus this field's offset and the type "u", and
    // sd-bus reads the memory as such.
    uint32_t availableAccuracyLevel = 0;  // service thread only
};

const sd_bus_vtable kManagerVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("AvailableAccuracyLevel", "u", nullptr, offsetof(FakeManager, availableAccuracyLevel), 0),
    SD_BUS_VTABLE_END};

}  // namespace

TEST(LocationServices, DisabledWithoutASystemBus) {
    // Either of these would let a real bus answer, and the result would then depend on the
    // machine.
    if (std::getenv("DBUS_SYSTEM_BUS_ADDRESS") || std::filesystem::exists("/run/dbus/system_bus_socket"))
        GTEST_SKIP() << "this machine has a system bus";
    EXPECT_FALSE(locationServicesEnabled());
}

TEST(LocationServices, RunningGeoClueCountsUnlessItsAccuracyIsNone) {
    FakeSystemBus bus;
    if (!bus.ok()) GTEST_SKIP() << "no dbus-daemon to stand in for the system bus";
    EXPECT_FALSE(locationServicesEnabled()) << "no GeoClue at all";

    for (const uint32_t level : {8u, 0u}) {
        // The vtable keeps a pointer to this local, so the slot has to be released before the
        // round ends.
        FakeManager manager{level};
        sd_bus_slot* slot = nullptr;
        bus.call([&](sd_bus* b) {
            ASSERT_GE(sd_bus_add_object_vtable(b, &slot, "/org/freedesktop/GeoClue2/Manager",
                                               "org.freedesktop.GeoClue2.Manager", kManagerVtable, &manager),
                      0);
            ASSERT_GE(sd_bus_request_name(b, kGeoClue, 0), 0);
        });
        // Level 8 must count as enabled and level 0 as disabled, though GeoClue owns its name in
        // both rounds.
        EXPECT_EQ(locationServicesEnabled(), level > 0) << "accuracy level " << level;
        // Gives back the name and the object so that the second round can register them anew with
        // its own manager.
        bus.call([&](sd_bus* b) {
            sd_bus_release_name(b, kGeoClue);
            sd_bus_slot_unref(slot);
        });
    }
}

TEST(LocationServices, ActivatableGeoClueCountsWithoutStartingIt) {
    // Nobody owns the name here, so a true answer can only come from the bus's list of startable
    // names.
    FakeSystemBus bus({kGeoClue});
    if (!bus.ok()) GTEST_SKIP() << "no dbus-daemon to stand in for the system bus";
    EXPECT_TRUE(locationServicesEnabled());
}

TEST(LocationServicesCheck, AFixedAnswerComesLaterOnTheLoopAndADroppedTicketHearsNothing) {
    VirtualClock clock{0};
    RunLoop loop{clock};
    LocationServices headless(loop, true);
    std::vector<bool> heard;
    // The ticket has to be held: letting go of it cancels the answer, as the next call shows.
    auto kept = headless.checkEnabled([&](bool enabled) { heard.push_back(enabled); });
    (void)headless.checkEnabled([&](bool) { heard.push_back(false); });  // ticket dropped at once
    EXPECT_TRUE(heard.empty()) << "answered inside the call";
    loop.runPending();
    // An answer to the dropped ticket would have added a false beside the true.
    EXPECT_EQ(heard, std::vector<bool>{true});
}

TEST(LocationServicesCheck, TheBusesAnswerArrivesOnTheLoopsThread) {
    FakeSystemBus bus({kGeoClue});
    if (!bus.ok()) GTEST_SKIP() << "no dbus-daemon to stand in for the system bus";
    VirtualClock clock{0};
    RunLoop loop{clock};
    LocationServices location(loop);
    std::optional<bool> answer;
    std::thread::id answeredOn;
    auto ticket = location.checkEnabled([&](bool enabled) {
        answer = enabled;
        answeredOn = std::this_thread::get_id();
    });
    zvp::testing::runLoopUntil(loop, [&] { return answer.has_value(); });
    EXPECT_EQ(answer, true);
    // The callback ran inside runPending() on the test's thread, not on the one that heard the
    // bus.
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
}
