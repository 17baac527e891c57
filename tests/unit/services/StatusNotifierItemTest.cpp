/*
 * Tests StatusNotifierItem over a private bus, with a fake tray watcher to register at and the
 * test's own connection acting as the tray host. A test gives the item its icon, tooltip and menu,
 * starts it, and then reads them back over D-Bus as a host would. What the host does returns
 * through the item's handlers, which write to the fixture's Heard while the test pumps the run
 * loop, so a check on Heard needs a pumpUntil before it. The later tests take away the watcher,
 * its answer or the bus itself.
 */
#include "ServicesTestSupport.h"
#include "FakeTrayWatcher.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/DbusMenu.h"
#include "platform/services/StatusNotifierItem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <mutex>

using namespace zvp;
using namespace zvp::testing;

namespace {

constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";

// The item's pictures as a host reads them.
std::vector<TrayPixmap> readPixmaps(sd_bus* b, const std::string& item) {
    // A failed read gives an empty list, so the caller's comparison fails rather than the helper
    // crashing.
    std::vector<TrayPixmap> pixmaps;
    sd_bus_message* reply = nullptr;
    if (sd_bus_get_property(b, item.c_str(), "/StatusNotifierItem", kItemInterface, "IconPixmap", nullptr, &reply,
                            "a(iiay)") < 0)
        return pixmaps;
    sd_bus_message_enter_container(reply, 'a', "(iiay)");
    // Entering returns 0 at the end of the array and a negative value on an error; both end the
    // loop.
    while (sd_bus_message_enter_container(reply, 'r', "iiay") > 0) {
        TrayPixmap p;
        const void* bytes = nullptr;
        size_t size = 0;
        sd_bus_message_read(reply, "ii", &p.width, &p.height);
        sd_bus_message_read_array(reply, 'y', &bytes, &size);
        // The array still belongs to the message, so the bytes are copied before the unref below
        // frees it.
        p.argb.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + size);
        pixmaps.push_back(p);
        sd_bus_message_exit_container(reply);
    }
    sd_bus_message_unref(reply);
    return pixmaps;
}

// The menu's entries under its root as a host reads them, one line each:
// the id, then each text or number property as name=value.
std::vector<std::string> readMenu(sd_bus* b, const std::string& item) {
    std::vector<std::string> entries;
    sd_bus_message* reply = nullptr;
    // Asks for the children of entry 0, the root, to unlimited depth (-1) and with an empty list
    // of property names, which means no filter.
    if (sd_bus_call_method(b, item.c_str(), "/MenuBar", "com.canonical.dbusmenu", "GetLayout", nullptr, &reply, "iias",
                           0, -1, 0) < 0)
        return entries;
    uint32_t revision = 0;
    sd_bus_message_read(reply, "u", &revision);
    sd_bus_message_enter_container(reply, 'r', "ia{sv}av");
    // Steps over the root's own id and properties to reach its list of children.
    sd_bus_message_skip(reply, "ia{sv}");
    sd_bus_message_enter_container(reply, 'a', "v");
    // Each child is a struct wrapped in a variant, so two containers are entered here and two are
    // left at the end of the loop body.
    while (sd_bus_message_enter_container(reply, 'v', "(ia{sv}av)") > 0) {
        int32_t id = 0;
        sd_bus_message_enter_container(reply, 'r', "ia{sv}av");
        sd_bus_message_read(reply, "i", &id);
        std::string shown = std::to_string(id);
        sd_bus_message_enter_container(reply, 'a', "{sv}");
        while (sd_bus_message_enter_container(reply, 'e', "sv") > 0) {
            const char* key = nullptr;
            const char* type = nullptr;
            sd_bus_message_read(reply, "s", &key);
            // The value's type is not known beforehand, and a variant can be entered only with its
            // exact signature, so that is peeked first.
            sd_bus_message_peek_type(reply, nullptr, &type);
            const std::string contents = type;
            sd_bus_message_enter_container(reply, 'v', contents.c_str());
            // Properties are added in the order the item sends them, so the expected strings
            // depend on that order. Values of other types, such as booleans, are skipped and never
            // show in the line.
            if (contents == "s") {
                const char* value = nullptr;
                sd_bus_message_read(reply, "s", &value);
                shown += std::string(" ") + key + "=" + value;
            } else if (contents == "i") {
                int32_t value = 0;
                sd_bus_message_read(reply, "i", &value);
                shown += std::string(" ") + key + "=" + std::to_string(value);
            } else {
                sd_bus_message_skip(reply, contents.c_str());
            }
            // Leaves the variant, then the dictionary entry; without both, the next property could
            // not be entered.
            sd_bus_message_exit_container(reply);
            sd_bus_message_exit_container(reply);
        }
        sd_bus_message_exit_container(reply);
        // An entry's own children are skipped, so a submenu would not appear in the result.
        sd_bus_message_skip(reply, "av");
        sd_bus_message_exit_container(reply);
        sd_bus_message_exit_container(reply);
        entries.push_back(shown);
    }
    sd_bus_message_unref(reply);
    return entries;
}

std::string readToolTip(sd_bus* b, const std::string& item) {
    sd_bus_message* reply = nullptr;
    if (sd_bus_get_property(b, item.c_str(), "/StatusNotifierItem", kItemInterface, "ToolTip", nullptr, &reply,
                            "(sa(iiay)ss)") < 0)
        return "";
    const char *icon = nullptr, *title = nullptr, *text = nullptr;
    sd_bus_message_enter_container(reply, 'r', "sa(iiay)ss");
    sd_bus_message_read(reply, "s", &icon);
    sd_bus_message_skip(reply, "a(iiay)");
    sd_bus_message_read(reply, "ss", &title, &text);
    // Joined as "title: text" into a new string, since both pointers refer to memory of the
    // message released next.
    const std::string shown = std::string(title ? title : "") + ": " + (text ? text : "");
    sd_bus_message_unref(reply);
    return shown;
}

// What the item's handlers heard, on the main loop.
struct Heard {
    int activations = 0;
    std::vector<size_t> chosen;
    // Keeps the sequence of reports rather than the latest one, so a repeated or missing change
    // shows up.
    std::vector<bool> presence;
    int busLost = 0;
};

// Members are built in the order declared: bus comes first, sessionBus then points the session
// address at the system bus address, and watcher and loop use what stands before them. Items are
// locals of the test bodies, so they are gone before the loop and heard that their handlers write
// to.
class StatusNotifierItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running.
        if (!bus.ok()) GTEST_SKIP() << "no dbus-daemon to stand in for the session bus";
    }


    std::unique_ptr<StatusNotifierItem> makeItem() {
        auto item = std::make_unique<StatusNotifierItem>(loop, StatusNotifierItem::Mode::Bus);
        StatusNotifierItem::Handlers handlers;
        // The handlers hold a pointer to the fixture, so an item must not outlive it.
        handlers.activated = [this] { ++heard.activations; };
        handlers.menuEntryChosen = [this](size_t index) { heard.chosen.push_back(index); };
        handlers.hostChanged = [this](bool present) { heard.presence.push_back(present); };
        handlers.busLost = [this] { ++heard.busLost; };
        item->setHandlers(std::move(handlers));
        return item;
    }

    // A call to the item from the test's connection, as a tray host makes it.
    template <typename Work>
    void asHost(Work work) {
        // Tests read variables set by work right after this returns, so bus.call has to have
        // finished it by then.
        bus.call([&](sd_bus* b) { work(b, itemName()); });
    }
    // Built from the process id and a fixed 1: process 4321 expects
    // org.kde.StatusNotifierItem-4321-1.
    std::string itemName() const { return "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-1"; }

    FakeSystemBus bus;
    // Without a system bus address the variable names a path that does not exist, so the item
    // cannot end up on the user's real session bus.
    ScopedEnv sessionBus{"DBUS_SESSION_BUS_ADDRESS", std::getenv("DBUS_SYSTEM_BUS_ADDRESS")
                                                         ? std::optional<std::string>(std::getenv("DBUS_SYSTEM_BUS_ADDRESS"))
                                                         : std::optional<std::string>("unix:path=/nonexistent")};
    FakeTrayWatcher watcher{bus};
    VirtualClock clock{1'700'000'000.0};
    RunLoop loop{clock};
    Heard heard;
};

}  // namespace

TEST(TrayPixmap, ComesInNetworkByteOrderAlphaFirst) {
    // Every channel has a different value, so a swap would show: the pixel 10, 20, 30 with alpha
    // 255 becomes 255, 10, 20, 30. A single underscore in a D-Bus menu label marks the access key,
    // hence the doubling.
    const TrayPixmap p = trayPixmapFromRgba(2, 1, {10, 20, 30, 255, 1, 2, 3, 4});
    EXPECT_EQ(p.argb, (std::vector<uint8_t>{255, 10, 20, 30, 4, 1, 2, 3}));
    EXPECT_EQ(dbusMenuLabel("Rapid_Alarm"), "Rapid__Alarm") << "an underscore of the label is no key mark";
}

TEST_F(StatusNotifierItemTest, RegistersAndServesItsPicturesTooltipAndMenuToTheHost) {
    ASSERT_TRUE(watcher.arrive());
    auto item = makeItem();
    // Four bytes a pixel: 2 x 2 needs 16 and 3 x 3 needs 36. Different sizes and fill values let
    // the comparison catch pictures that are swapped or mixed up.
    const TrayPixmap small{2, 2, std::vector<uint8_t>(16, 7)}, large{3, 3, std::vector<uint8_t>(36, 9)};
    item->setIcon({small, large}, "87 unplugged");
    item->setToolTip("87 %, unplugged");
    item->setMenu({{TrayMenuEntry::Kind::Action, "Show Window"},
                   {TrayMenuEntry::Kind::Separator, ""},
                   {TrayMenuEntry::Kind::Checkmark, "Start at Login", true},
                   {TrayMenuEntry::Kind::Action, "Quit"}});
    item->start();
    ASSERT_TRUE(pumpUntil(loop, [&] { return item->hostPresent(); }));
    EXPECT_EQ(watcher.lastRegistered(), itemName());
    EXPECT_EQ(heard.presence, std::vector<bool>{true});

    asHost([&](sd_bus* b, const std::string& name) {
        EXPECT_EQ(readPixmaps(b, name), (std::vector<TrayPixmap>{small, large}));
        // The test set just the part after the colon; the title comes from the item.
        EXPECT_EQ(readToolTip(b, name), "Zelvora Pro: 87 %, unplugged");
        sd_bus_message* reply = nullptr;
        const char* menuPath = nullptr;
        ASSERT_GE(sd_bus_get_property(b, name.c_str(), "/StatusNotifierItem", kItemInterface, "Menu", nullptr, &reply,
                                      "o"),
                  0);
        // menuPath points into reply, so it is compared before the unref.
        ASSERT_GE(sd_bus_message_read(reply, "o", &menuPath), 0);
        EXPECT_STREQ(menuPath, "/MenuBar");
        sd_bus_message_unref(reply);
        // Ids count from 1 in the order given to setMenu, and the separator takes one too, which
        // makes Quit number 4. The toggle properties appear just on the checkmark entry.
        EXPECT_EQ(readMenu(b, name),
                  (std::vector<std::string>{"1 label=Show Window", "2 type=separator",
                                            "3 label=Start at Login toggle-type=checkmark toggle-state=1",
                                            "4 label=Quit"}));

        // The host's user clicks the icon, then Quit in its menu.
        ASSERT_GE(sd_bus_call_method(b, name.c_str(), "/StatusNotifierItem", kItemInterface, "Activate", nullptr,
                                     nullptr, "ii", 0, 0),
                  0);
        // Id 4 on the bus must reach the handler as index 3, the entry's place in the list given
        // to setMenu.
        ASSERT_GE(sd_bus_call_method(b, name.c_str(), "/MenuBar", "com.canonical.dbusmenu", "Event", nullptr,
                                     nullptr, "isvu", 4, "clicked", "s", "", 0u),
                  0);
        // The menu has four entries, so id 9 must be answered with an error and add nothing to
        // heard.chosen.
        EXPECT_LT(sd_bus_call_method(b, name.c_str(), "/MenuBar", "com.canonical.dbusmenu", "Event", nullptr,
                                     nullptr, "isvu", 9, "clicked", "s", "", 0u),
                  0)
            << "an entry that is not there is an error";
    });
    ASSERT_TRUE(pumpUntil(loop, [&] { return heard.activations == 1 && heard.chosen.size() == 1; }));
    EXPECT_EQ(heard.chosen, std::vector<size_t>{3});

    // A new picture and menu reach the host's next reads.
    const TrayPixmap charging{1, 1, {255, 0, 255, 0}};
    item->setIcon({charging}, "42 charging");
    item->setMenu({{TrayMenuEntry::Kind::Action, "Hide Window"}});
    // The change may reach the bus a little later, so the host reads again until picture and menu
    // are both new. waitFor does not run the loop, so the update has to get there without it.
    EXPECT_TRUE(waitFor([&] {
        bool updated = false;
        asHost([&](sd_bus* b, const std::string& name) {
            updated = readPixmaps(b, name) == std::vector<TrayPixmap>{charging} &&
                      readMenu(b, name) == std::vector<std::string>{"1 label=Hide Window"};
        });
        return updated;
    }));
}

TEST_F(StatusNotifierItemTest, ATrayThatGoesAndComesBackTakesTheItemAgain) {
    ASSERT_TRUE(watcher.arrive());
    auto item = makeItem();
    item->start();
    ASSERT_TRUE(pumpUntil(loop, [&] { return item->hostPresent(); }));

    ASSERT_TRUE(watcher.leave());
    ASSERT_TRUE(pumpUntil(loop, [&] { return !item->hostPresent(); }));
    ASSERT_TRUE(watcher.arrive());
    ASSERT_TRUE(pumpUntil(loop, [&] { return item->hostPresent(); }));
    // One registration for each arrival: the item must register again by itself, without another
    // start.
    EXPECT_EQ(watcher.registrations(), 2u);
    EXPECT_EQ(heard.presence, (std::vector<bool>{true, false, true}));
    // A watcher that leaves is a lost host, not a lost bus.
    EXPECT_EQ(heard.busLost, 0);
}

TEST_F(StatusNotifierItemTest, AWatcherThatNeverAnswersHoldsNothingUp) {
    // The fixture's own watcher never arrives in this test, which leaves the silent one as the one
    // the item meets.
    FakeTrayWatcher silent(bus, false);
    ASSERT_TRUE(silent.arrive());
    auto item = makeItem();
    item->setIcon({TrayPixmap{1, 1, {255, 1, 2, 3}}}, "50 unplugged");
    item->start();
    ASSERT_TRUE(waitFor([&] { return silent.registrations() == 1; }));
    // Runs whatever was posted, so a report of presence made too early would show in the checks
    // that follow.
    loop.runPending();
    EXPECT_FALSE(item->hostPresent()) << "taken for present before the watcher said so";
    item.reset();  // its thread ends with the call still unanswered
    EXPECT_TRUE(heard.presence.empty());
}

TEST_F(StatusNotifierItemTest, ABusThatGoesOrIsNotThereIsSaidOnceAndLeavesNoHost) {
    ASSERT_TRUE(watcher.arrive());
    auto item = makeItem();
    item->start();
    ASSERT_TRUE(pumpUntil(loop, [&] { return item->hostPresent(); }));
    ASSERT_TRUE(bus.restart());
    // The restart cuts the item's connection, which must be reported both as a lost bus and as a
    // host that is gone.
    ASSERT_TRUE(pumpUntil(loop, [&] { return heard.busLost == 1; }));
    EXPECT_FALSE(item->hostPresent());
    EXPECT_EQ(heard.presence, (std::vector<bool>{true, false}));

    // Set before the second item is made, and restored only after that item is destroyed, because
    // locals go in reverse order.
    ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", std::string("unix:path=/nonexistent/bus"));
    // Both items write to the same heard. The first has already reported its loss, so the count
    // starts again from 0 for the new one.
    heard = {};
    auto nowhere = makeItem();
    nowhere->start();
    ASSERT_TRUE(pumpUntil(loop, [&] { return heard.busLost == 1; }));
    EXPECT_FALSE(nowhere->hostPresent());
    EXPECT_TRUE(heard.presence.empty()) << "never present, so no change";
}
