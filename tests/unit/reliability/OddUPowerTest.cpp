// Odd batteries from UPower: DisplayDevice replies a broken or hostile
// service could give on the system bus (here a private bus with a fake
// UPower), read by the UPower source and by the real program (--battery
// upower). None may crash or hang either; each gives the reading the
// source's rules say (UPowerBatterySource.h): a level only from a finite
// percentage of the right type, clamped to 0..100, unknown without one.
#include "Campaign.h"
#include "ProgramReading.h"
#include "unit/device/FakeSystemBus.h"

#include "platform/device/UPowerBatterySource.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace zvp;

namespace {

// Name, path and interface have to be those the source asks for, or every case would look like a
// missing service.
constexpr const char* kService = "org.freedesktop.UPower";
constexpr const char* kPath = "/org/freedesktop/UPower/devices/DisplayDevice";
constexpr const char* kInterface = "org.freedesktop.UPower.Device";

// What the fake DisplayDevice answers. Read on the bus's service thread.
struct Reply {
    double percentage = 42.0;
    uint32_t state = 2;  // discharging
    // An int and not a bool, because sd-bus takes the value of a boolean property as an int.
    int present = 1;
    const char* text = "abc";  // for properties served as text
    bool fail = false;         // every property read fails
};

// Gives 0 to go on, or the negative code that sd_bus_error_set returns for a named error. The
// getters pass that code on, and sd-bus then answers the caller with the error instead of a value.
int fails(Reply* r, sd_bus_error* error) {
    return r->fail ? sd_bus_error_set(error, "org.freedesktop.DBus.Error.Failed", "the battery went away") : 0;
}
int getDouble(sd_bus*, const char*, const char*, const char*, sd_bus_message* m, void* data, sd_bus_error* e) {
    // The data is the Reply given when the object was added; the properties are declared with an
    // offset of 0, so it arrives unshifted.
    auto* r = static_cast<Reply*>(data);
    if (int f = fails(r, e)) return f;
    return sd_bus_message_append(m, "d", r->percentage);
}
int getWhole(sd_bus*, const char*, const char*, const char* name, sd_bus_message* m, void* data, sd_bus_error* e) {
    auto* r = static_cast<Reply*>(data);
    if (int f = fails(r, e)) return f;
    // Serves both whole-number properties and tells them apart by name. A percentage loses its
    // fraction here, so this getter suits only values that fit an unsigned number, such as the 42
    // of its case, and not nan or infinity.
    return sd_bus_message_append(m, "u", std::string(name) == "State" ? r->state : uint32_t(r->percentage));
}
int getText(sd_bus*, const char*, const char*, const char*, sd_bus_message* m, void* data, sd_bus_error* e) {
    auto* r = static_cast<Reply*>(data);
    if (int f = fails(r, e)) return f;
    // The same text serves for a percentage and for a state, since either is wrong by its type
    // already.
    return sd_bus_message_append(m, "s", r->text);
}
int getFlag(sd_bus*, const char*, const char*, const char*, sd_bus_message* m, void* data, sd_bus_error* e) {
    auto* r = static_cast<Reply*>(data);
    if (int f = fails(r, e)) return f;
    return sd_bus_message_append(m, "b", r->present);
}

// Changes of these two are announced without their values (the source has
// to ask again); the others never change while the source runs.
const sd_bus_vtable kRightTypes[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Percentage", "d", getDouble, 0, SD_BUS_VTABLE_PROPERTY_EMITS_INVALIDATION),
    SD_BUS_PROPERTY("State", "u", getWhole, 0, SD_BUS_VTABLE_PROPERTY_EMITS_INVALIDATION),
    SD_BUS_PROPERTY("IsPresent", "b", getFlag, 0, 0), SD_BUS_VTABLE_END};
// Only the percentage has the wrong type here; the state and the presence stay right, so the
// expected reading loses its level and keeps Unplugged.
const sd_bus_vtable kPercentageAsText[] = {
    SD_BUS_VTABLE_START(0), SD_BUS_PROPERTY("Percentage", "s", getText, 0, 0),
    SD_BUS_PROPERTY("State", "u", getWhole, 0, 0), SD_BUS_PROPERTY("IsPresent", "b", getFlag, 0, 0),
    SD_BUS_VTABLE_END};
// The value 42 would be a fine percentage, but a whole number is not the double the source wants,
// so the level stays unknown.
const sd_bus_vtable kPercentageAsWholeNumber[] = {
    SD_BUS_VTABLE_START(0), SD_BUS_PROPERTY("Percentage", "u", getWhole, 0, 0),
    SD_BUS_PROPERTY("State", "u", getWhole, 0, 0), SD_BUS_PROPERTY("IsPresent", "b", getFlag, 0, 0),
    SD_BUS_VTABLE_END};
// The reverse of the two above: the level of 0.42 survives and the state becomes Unknown.
const sd_bus_vtable kStateAsText[] = {
    SD_BUS_VTABLE_START(0), SD_BUS_PROPERTY("Percentage", "d", getDouble, 0, 0),
    SD_BUS_PROPERTY("State", "s", getText, 0, 0), SD_BUS_PROPERTY("IsPresent", "b", getFlag, 0, 0),
    SD_BUS_VTABLE_END};
// Unlike a reply that fails altogether, the other properties still answer, so there is a battery
// without a level.
const sd_bus_vtable kNoPercentage[] = {
    SD_BUS_VTABLE_START(0), SD_BUS_PROPERTY("State", "u", getWhole, 0, 0),
    SD_BUS_PROPERTY("IsPresent", "b", getFlag, 0, 0), SD_BUS_VTABLE_END};

// A service that takes every call to the DisplayDevice and never answers.
int swallow(sd_bus_message*, void*, sd_bus_error*) { return 1; }

// Tells a name without the object, an object that stays mute and a missing name apart; each fails
// at a different point of the call.
enum class Service { DisplayDevice, NoDisplayDevice, Silent, Absent };

struct Case {
    const char* what;
    Reply reply;
    // Null where no DisplayDevice is served; it is used only for Service::DisplayDevice.
    const sd_bus_vtable* vtable;
    BatteryReading expected;
    Service service = Service::DisplayDevice;
};

Reply with(double percentage, uint32_t state, int present = 1) {
    Reply r;
    r.percentage = percentage;
    r.state = state;
    r.present = present;
    return r;
}
// The other values stay those of a good battery, so the reading without a battery can come only
// from the errors.
Reply failing() {
    Reply r;
    r.fail = true;
    return r;
}

}  // namespace

TEST(OddUPower, EachReplyGivesTheReadingOfTheRulesInTheSourceAndTheProgram) {
    zvp::testing::FakeSystemBus bus;
    if (!bus.ok()) GTEST_SKIP() << "no dbus-daemon to stand in for the system bus";
    const BatteryReading none{-1.0f, BatteryState::Unknown};
    // Only finite percentages are cut to the range: -5 gives 0.0 and 150 gives 1.0, while nan and
    // infinity give an unknown level. The state is judged apart from the level, so 99 becomes
    // Unknown and the 0.42 stays.
    const Case cases[] = {
        {"42 % discharging", with(42, 2), kRightTypes, {0.42f, BatteryState::Unplugged}},
        {"a percentage that is not a number", with(std::nan(""), 2), kRightTypes, {-1.0f, BatteryState::Unplugged}},
        {"an infinite percentage", with(HUGE_VAL, 1), kRightTypes, {-1.0f, BatteryState::Charging}},
        {"a negative percentage", with(-5, 2), kRightTypes, {0.0f, BatteryState::Unplugged}},
        {"150 %", with(150, 4), kRightTypes, {1.0f, BatteryState::Full}},
        {"1e308 %", with(1e308, 2), kRightTypes, {1.0f, BatteryState::Unplugged}},
        {"0 % and no list of batteries", with(0, 2), kRightTypes, {0.0f, BatteryState::Unplugged}},
        {"a state beyond UPower's", with(42, 99), kRightTypes, {0.42f, BatteryState::Unknown}},
        {"pending charge at 80 %", with(80, 5), kRightTypes, {0.8f, BatteryState::Full}},
        {"no battery present", with(42, 2, 0), kRightTypes, none},
        {"a percentage as text", with(42, 2), kPercentageAsText, {-1.0f, BatteryState::Unplugged}},
        {"a percentage as a whole number", with(42, 2), kPercentageAsWholeNumber, {-1.0f, BatteryState::Unplugged}},
        {"a state as text", with(42, 2), kStateAsText, {0.42f, BatteryState::Unknown}},
        {"no percentage at all", with(42, 2), kNoPercentage, {-1.0f, BatteryState::Unplugged}},
        {"every property fails", failing(), kRightTypes, none},
        {"UPower without a DisplayDevice", with(42, 2), nullptr, none, Service::NoDisplayDevice},
        {"UPower that never answers", with(42, 2), nullptr, none, Service::Silent},
        {"no UPower on the bus", with(42, 2), nullptr, none, Service::Absent},
    };
    char pattern[] = "/tmp/zvp-upower-XXXXXX";
    // mkdtemp writes the name it chose into the array, which is why the pattern is no constant.
    const fs::path work = mkdtemp(pattern);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // sd-bus keeps a pointer to this copy, so it has to live until the slot is released at the
        // end of the turn.
        Reply reply = c.reply;
        sd_bus_slot* slot = nullptr;
        bus.call([&](sd_bus* b) {
            if (c.service == Service::DisplayDevice) {
                ASSERT_GE(sd_bus_add_object_vtable(b, &slot, kPath, kInterface, c.vtable, &reply), 0);
            } else if (c.service == Service::Silent) {
                // The handler's positive return marks the call as dealt with, so sd-bus sends no
                // reply of its own and the caller waits for its time-out.
                ASSERT_GE(sd_bus_add_object(b, &slot, kPath, swallow, nullptr), 0);
            }
            if (c.service != Service::Absent) {
                // The name is taken after the object is in place, so nobody can find the service
                // while its DisplayDevice is still missing.
                ASSERT_GE(sd_bus_request_name(b, kService, 0), 0);
            }
        });

        VirtualClock clock{1'766'000'000.0};
        RunLoop loop{clock};
        {
            // The block ends the source before the program starts, so the two never ask the
            // service at the same time.
            UPowerBatterySource source;
            source.start(loop, [](BatteryReading) {});
            // Read without turning the loop, so the first reading has to be there when start
            // returns.
            EXPECT_NEAR(source.current().level, c.expected.level, 1e-6);
            EXPECT_EQ(source.current().state, c.expected.state);
        }
        const zvp::testing::ProgramReading program =
            zvp::testing::readingOfProgram({"--battery", "upower"}, (work / "home").string());
        EXPECT_EQ(program.status, 0) << program.errors;
        ASSERT_TRUE(program.reading) << program.errors;
        EXPECT_NEAR(program.reading->level, c.expected.level, 1e-6);
        EXPECT_EQ(program.reading->state, c.expected.state);

        // The status reads the reply once, never longer than the bus's time-out:
        // the same reading, or exit 1 when there is no battery to read.
        const zvp::testing::ProgramReading status =
            zvp::testing::readingOfStatus({"--battery", "upower"}, (work / "home").string());
        // The whole reading is compared, not the state alone: 0.42 with an Unknown state still
        // counts as a battery and exits with 0.
        if (c.expected == none) {
            EXPECT_EQ(status.status, 1) << status.errors;
            EXPECT_FALSE(status.reading);
        } else {
            EXPECT_EQ(status.status, 0) << status.errors;
            ASSERT_TRUE(status.reading) << status.errors;
            EXPECT_NEAR(status.reading->level, c.expected.level, 1e-4);
            EXPECT_EQ(status.reading->state, c.expected.state);
        }

        bus.call([&](sd_bus* b) {
            // Ends the use of the local reply before it goes, and frees path and name for the next
            // case. The slot is still null where no object was added, which the call accepts.
            sd_bus_slot_unref(slot);
            sd_bus_release_name(b, kService);
        });
    }
    fs::remove_all(work);
    zvp::testing::reportFigure("UPower replies tried", std::to_string(std::size(cases)));
}

// Changes announced while the source runs, of the right type or not: the
// reading follows the valid ones and turns unknown for the rest.
TEST(OddUPower, ChangesOfAnyShapeWhileRunningGiveTheReadingOfTheRules) {
    zvp::testing::FakeSystemBus bus;
    if (!bus.ok()) GTEST_SKIP() << "no dbus-daemon to stand in for the system bus";
    Reply reply = with(42, 2);
    bus.call([&](sd_bus* b) {
        // Without a slot the object stays for as long as the bus connection, which suits a test
        // that serves a single object.
        ASSERT_GE(sd_bus_add_object_vtable(b, nullptr, kPath, kInterface, kRightTypes, &reply), 0);
        ASSERT_GE(sd_bus_request_name(b, kService, 0), 0);
    });
    VirtualClock clock{1'766'000'000.0};
    RunLoop loop{clock};
    UPowerBatterySource source;
    BatteryReading last{};
    int deliveries = 0;
    source.start(loop, [&](BatteryReading r) {
        last = r;
        ++deliveries;
    });
    // Checked before any change, so the steps start from a known reading. The inner parentheses
    // keep the comma in the braces from splitting the macro's arguments.
    ASSERT_EQ(source.current(), (BatteryReading{0.42f, BatteryState::Unplugged}));
    // Each expected reading differs from the one before it, so a step cannot pass on a stale
    // reading. Minus infinity gives an unknown level and is not cut to 0, while 200 is cut to 1.0.
    const struct {
        double percentage;
        uint32_t state;
        BatteryReading expected;
    } steps[] = {
        {std::nan(""), 1, {-1.0f, BatteryState::Charging}},
        {43, 1, {0.43f, BatteryState::Charging}},
        {-HUGE_VAL, 1, {-1.0f, BatteryState::Charging}},
        {200, 4, {1.0f, BatteryState::Full}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.percentage);
        // Taken before the change, so only a delivery that comes after it can end the wait.
        const int before = deliveries;
        bus.call([&](sd_bus* b) {
            // Both values are set before the signal goes out, so a source that asks again because
            // of it finds the new pair.
            reply.percentage = step.percentage;
            reply.state = step.state;
            // Announced without values: the source asks for all of them again.
            sd_bus_emit_properties_changed(b, kPath, kInterface, "Percentage", "State", nullptr);
        });
        zvp::testing::runLoopUntil(loop, [&] { return deliveries > before && last == step.expected; });
        // The wait's own outcome is not used; this comparison decides, and it prints both readings
        // when they differ.
        EXPECT_EQ(last, step.expected);
    }
    // The callback refers to variables declared after the source, which are destroyed before it,
    // so the source is stopped while they still exist.
    source.stop();
}
