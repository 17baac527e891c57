/*
 * Drives DesktopNotifications against a fake notification service on a private bus daemon and
 * checks replacing, closing, the user's answers, the life of the bus thread, a missing service and
 * the trace mode. The fake's handlers run on the service thread and record the calls under a
 * mutex, while the test pumps its RunLoop until the records show what it waits for. A test can
 * play the desktop's part through afterNotify, which has to be set before startServer(). The
 * session bus address is redirected while the fixture is built, so it is in place before a test
 * creates its client.
 */
#include "ServicesTestSupport.h"
#include "unit/ProcessState.h"
#include "unit/device/FakeSystemBus.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/DesktopNotifications.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <set>

using namespace zvp;
using namespace zvp::testing;

namespace {

constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";

// What the notification service was asked, and the ids it gave: a new one
// for every Notify, so that a test can tell them apart (a real server may
// give a replacement the id it replaces; the client relies on neither).
struct FakeNotificationServer {
    // Holds copies, because the strings sd-bus hands out belong to the message. A replacesId of 0
    // means nothing is replaced; actions alternates keys and labels, as in "dismiss", "Dismiss".
    struct Notify {
        uint32_t replacesId;
        std::string summary;
        std::string body;
        std::vector<std::string> actions;
        uint32_t id;
    };

    std::mutex mutex;
    std::vector<Notify> notifies;  // guarded
    std::vector<uint32_t> closed;  // guarded
    uint32_t lastId = 0;           // service thread only
    // Runs on the service thread after the reply to the index-th Notify,
    // which puts what it sends after that reply on the client's side too.
    std::function<void(sd_bus*, uint32_t id, size_t index)> afterNotify;  // set before the server starts

    // An sd-bus message is read front to back, so the reads must follow the signature
    // susssasa{sv}i. The first negative result skips the remaining reads and is returned to
    // sd-bus, and nothing is recorded.
    static int onNotify(sd_bus_message* m, void* userdata, sd_bus_error*) {
        auto* self = static_cast<FakeNotificationServer*>(userdata);
        const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
        uint32_t replaces = 0;
        char** actions = nullptr;
        int32_t timeout = 0;
        int r = sd_bus_message_read(m, "susss", &app, &replaces, &icon, &summary, &body);
        if (r >= 0) r = sd_bus_message_read_strv(m, &actions);
        // The hints are of no interest here, but the read position has to get past them to reach
        // the timeout.
        if (r >= 0) r = sd_bus_message_skip(m, "a{sv}");
        if (r >= 0) r = sd_bus_message_read(m, "i", &timeout);
        if (r < 0) return r;
        // The counter is raised first, so ids start at 1 and 0 stays free for "replaces nothing".
        Notify call{replaces, summary, body, {}, ++self->lastId};
        for (char** a = actions; a && *a; ++a) call.actions.push_back(*a);
        // sd_bus_message_read_strv allocates the array and its strings for the caller, so both are
        // freed once copied. The array pointer may be null for an empty list, which the loops
        // allow for.
        for (char** a = actions; a && *a; ++a) free(*a);
        free(actions);
        size_t index = 0;
        {
            // The call is recorded before the reply goes out, so a test that sees the client react
            // can already read it. The lock ends with this block and is not held while the hook
            // runs.
            std::lock_guard lock(self->mutex);
            index = self->notifies.size();
            self->notifies.push_back(call);
        }
        r = sd_bus_reply_method_return(m, "u", call.id);
        if (self->afterNotify) self->afterNotify(sd_bus_message_get_bus(m), call.id, index);
        return r;
    }

    static int onClose(sd_bus_message* m, void* userdata, sd_bus_error*) {
        auto* self = static_cast<FakeNotificationServer*>(userdata);
        uint32_t id = 0;
        if (const int r = sd_bus_message_read(m, "u", &id); r < 0) return r;
        {
            std::lock_guard lock(self->mutex);
            self->closed.push_back(id);
        }
        // The closing signal is sent ahead of the method's reply. Reason 3 stands for a close by
        // this very call, and the u suffix matches the unsigned type that the "uu" signature
        // expects from the variable arguments.
        sd_bus_emit_signal(sd_bus_message_get_bus(m), kPath, kInterface, "NotificationClosed", "uu", id, 3u);
        return sd_bus_reply_method_return(m, "");
    }

    // This and the two readers below return copies taken under the lock, so the test thread never
    // holds a reference into a vector that the service thread may be growing.
    size_t notifyCount() {
        std::lock_guard lock(mutex);
        return notifies.size();
    }
    Notify notify(size_t i) {
        std::lock_guard lock(mutex);
        return notifies.at(i);
    }
    std::vector<uint32_t> closedIds() {
        std::lock_guard lock(mutex);
        return closed;
    }
};

// sd-bus checks incoming arguments against these signatures before it calls a handler. The table
// must outlive its registration, which its static storage ensures.
const sd_bus_vtable kServerVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", &FakeNotificationServer::onNotify, 0),
    SD_BUS_METHOD("CloseNotification", "u", "", &FakeNotificationServer::onClose, 0),
    SD_BUS_SIGNAL("ActionInvoked", "us", 0),
    SD_BUS_SIGNAL("NotificationClosed", "uu", 0),
    SD_BUS_VTABLE_END};

// A private bus daemon serving as the session bus.
class DesktopNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus.ok()) GTEST_SKIP() << "no dbus-daemon to stand in for the session bus";
    }

    // The object is registered before the name is claimed, so a client that finds the name can
    // already call Notify. Without flags the request fails, and does not queue, if the name is
    // taken. An ASSERT in here leaves only the lambda, not the test.
    void startServer() {
        bus.call([this](sd_bus* b) {
            ASSERT_GE(sd_bus_add_object_vtable(b, nullptr, kPath, kInterface, kServerVtable, &server), 0);
            ASSERT_GE(sd_bus_request_name(b, "org.freedesktop.Notifications", 0), 0);
        });
    }

    // The next Notify call, once the service has it.
    FakeNotificationServer::Notify awaitNotify(size_t index) {
        // Pumping the loop while waiting lets the client's callbacks run. A timeout is recorded as
        // a failure, and an empty record with id 0 is returned so that the caller can go on.
        EXPECT_TRUE(pumpUntil(loop, [&] { return server.notifyCount() > index; })) << "Notify " << index;
        return server.notifyCount() > index ? server.notify(index) : FakeNotificationServer::Notify{};
    }

    FakeSystemBus bus;
    // Members are initialised in the order they are declared, so this must follow bus to read the
    // address found in the environment after its construction. If there is none, a path that does
    // not exist keeps the test off the user's real session bus.
    ScopedEnv sessionBus{"DBUS_SESSION_BUS_ADDRESS",
                         std::getenv("DBUS_SYSTEM_BUS_ADDRESS") ? std::optional<std::string>(
                                                                      std::getenv("DBUS_SYSTEM_BUS_ADDRESS"))
                                                                : std::optional<std::string>("unix:path=/nonexistent")};
    FakeNotificationServer server;
    VirtualClock clock{1'700'000'000.0};
    RunLoop loop{clock};
};

}  // namespace

TEST_F(DesktopNotificationsTest, ANewNotificationReplacesTheOneShowingAndCloseTakesItAway) {
    startServer();
    DesktopNotifications notifications(loop, DesktopNotifications::Mode::Bus);
    // Both are shown without pumping in between, so the second request has to wait for the id in
    // the first reply before it can name what it replaces.
    notifications.show("Rapid Charging to 100% Completed", "first");
    notifications.show("Topping Charge Completed", "second");

    const auto first = awaitNotify(0);
    EXPECT_EQ(first.replacesId, 0u);
    EXPECT_EQ(first.summary, "Rapid Charging to 100% Completed");
    EXPECT_EQ(first.body, "first");
    EXPECT_EQ(first.actions, (std::vector<std::string>{"dismiss", "Dismiss"}));
    const auto second = awaitNotify(1);
    EXPECT_EQ(second.replacesId, first.id) << "replaced, not stacked";
    EXPECT_EQ(second.summary, "Topping Charge Completed");

    notifications.close();
    EXPECT_TRUE(pumpUntil(loop, [&] { return !server.closedIds().empty(); }));
    // The fake gave the replacement a new id, so a client that went on using the first one would
    // fail here.
    EXPECT_EQ(server.closedIds(), std::vector<uint32_t>{second.id});
}

TEST_F(DesktopNotificationsTest, OnlyTheUsersAnswerReachesTheHandlerAndOnlyOnce) {
    // What the desktop does with each notification, sent right after the
    // reply: the client sees it all in this order.
    server.afterNotify = [](sd_bus* b, uint32_t id, size_t index) {
        auto closed = [&](uint32_t reason) {
            sd_bus_emit_signal(b, kPath, kInterface, "NotificationClosed", "uu", id, reason);
        };
        auto action = [&](const char* key) { sd_bus_emit_signal(b, kPath, kInterface, "ActionInvoked", "us", id, key); };
        // The index follows the order of the show() calls below, so cases 0 to 5 are the notices A
        // to F.
        switch (index) {
        case 0:  // the action, then the close that servers send after it
            action("dismiss");
            closed(2);
            break;
        case 1: closed(1); break;  // expired
        case 2: closed(3); break;  // closed by a CloseNotification call
        case 3: closed(2); break;  // closed by the user
        case 4: action("quit"); break;  // no such button: not an answer
        case 5: action("open"); closed(2); break;
        }
    };
    startServer();
    DesktopNotifications notifications(loop, DesktopNotifications::Mode::Bus);
    using Answer = std::pair<DesktopNotifications::NoticeId, std::string>;
    std::vector<Answer> answers;
    notifications.setActionHandler(
        [&](DesktopNotifications::NoticeId id, const std::string& action) { answers.emplace_back(id, action); });

    std::vector<DesktopNotifications::NoticeId> shown;
    for (const char* title : {"A", "B", "C", "D", "E"}) shown.push_back(notifications.show(title, "message"));
    // F passes its own labels. The keys sent over the bus are their lower-case forms, while the
    // handler is given the label itself, "Open" and not "open".
    shown.push_back(notifications.show("F", "message", {"Dismiss", "Open"}));
    EXPECT_EQ(awaitNotify(5).actions, (std::vector<std::string>{"dismiss", "Dismiss", "open", "Open"}));
    ASSERT_TRUE(pumpUntil(loop, [&] { return answers.size() >= 3; }));
    // Each answer names its own notification; a wrong one for B, C or E
    // would stand between these.
    EXPECT_EQ(answers, (std::vector<Answer>{{shown[0], "Dismiss"}, {shown[3], "Dismiss"}, {shown[5], "Open"}}));
    EXPECT_EQ(std::set<DesktopNotifications::NoticeId>(shown.begin(), shown.end()).size(), 6u) << "ids are unique";
}

TEST_F(DesktopNotificationsTest, ABusThreadRunsOnlyWhileANotificationShows) {
    startServer();
    // Counted after the server is up, so that only the client's threads can change the number.
    const int before = threadCount();
    DesktopNotifications notifications(loop, DesktopNotifications::Mode::Bus);
    notifications.close();
    // Neither constructing the object nor closing with nothing on show may start a thread.
    EXPECT_EQ(threadCount(), before) << "a thread waits before any notification";

    notifications.show("A", "a");
    const auto first = awaitNotify(0);
    EXPECT_EQ(threadCount(), before + 1) << "no thread hears the user's answer";
    notifications.close();
    // waitFor is given no loop, so the thread has to end without the test pumping one.
    EXPECT_TRUE(waitFor([&] { return threadCount() == before; })) << "the thread stayed once nothing showed";
    EXPECT_EQ(server.closedIds(), std::vector<uint32_t>{first.id});

    // The next notification has a thread again, and replaces nothing.
    notifications.show("B", "b");
    const auto second = awaitNotify(1);
    EXPECT_EQ(second.replacesId, 0u);
    EXPECT_EQ(second.summary, "B");
}

TEST_F(DesktopNotificationsTest, QuittingClosesTheNotificationShowing) {
    startServer();
    {
        DesktopNotifications notifications(loop, DesktopNotifications::Mode::Bus);
        notifications.show("A", "a");
        awaitNotify(0);
    }
    // The object is destroyed at the end of the block above, and that alone has to send the
    // CloseNotification call.
    EXPECT_TRUE(waitFor([&] { return !server.closedIds().empty(); }));
}

// Notifications that nobody can show leave no thread waiting, one after the
// other, and reach no handler.
TEST_F(DesktopNotificationsTest, WithoutAServiceOrABusNothingHappens) {
    // The server is not started here, so in the first round the bus is there but nobody owns the
    // service name.
    const int before = threadCount();
    std::vector<DesktopNotifications::NoticeId> dismissed;
    auto showNowhere = [&](const char* why) {
        DesktopNotifications notifications(loop, DesktopNotifications::Mode::Bus);
        notifications.setActionHandler(
            [&](DesktopNotifications::NoticeId id, const std::string&) { dismissed.push_back(id); });
        for (const char* title : {"A", "B"}) {
            notifications.show(title, why);
            // Waiting after each title makes sure the second notification also ends its thread,
            // and not only the first.
            EXPECT_TRUE(pumpUntil(loop, [&] { return threadCount() == before; }))
                << why << ": the bus thread stayed although nothing shows";
        }
        notifications.close();
    };
    showNowhere("no service on the bus");
    {
        // Replaces the fixture's address for this block only; the client inside showNowhere() is
        // created and destroyed within it.
        ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", std::string("unix:path=/nonexistent/bus"));
        showNowhere("no bus");
    }
    // Runs whatever is still queued, so that a late call to the handler would show up in the check
    // below.
    loop.runPending();
    EXPECT_TRUE(dismissed.empty());
    EXPECT_EQ(server.notifyCount(), 0u);
}

TEST_F(DesktopNotificationsTest, TraceOnlyTracesAndLeavesTheBusAlone) {
    startServer();
    DesktopNotifications tracing(loop, DesktopNotifications::Mode::TraceOnly);
    // Tracing is on only around show() and close(). The exact comparison of the output therefore
    // also proves that closing prints nothing.
    trace::setEnabled(true);
    ::testing::internal::CaptureStdout();
    tracing.show("Topping Charge Completed", "message");
    tracing.close();
    trace::setEnabled(false);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "trace notify Topping Charge Completed\n");
    EXPECT_FALSE(tracing.invokeAction("Dismiss")) << "closed: nothing to answer";

    // A script answers the notification showing as the user would, once.
    std::vector<std::string> answers;
    tracing.setActionHandler([&](DesktopNotifications::NoticeId id, const std::string& action) {
        answers.push_back(std::to_string(id) + " " + action);
    });
    const DesktopNotifications::NoticeId t = tracing.show("T", "m", {"Dismiss", "Open"});
    EXPECT_FALSE(tracing.invokeAction("Quit")) << "no such button";
    EXPECT_TRUE(tracing.invokeAction("Open"));
    EXPECT_FALSE(tracing.invokeAction("Open")) << "answered already";
    // The answer is checked only after the loop has run, so the handler need not be called from
    // within invokeAction().
    loop.runPending();
    EXPECT_EQ(answers, std::vector<std::string>{std::to_string(t) + " Open"});

    // The Bus client comes last as a control: its notification arrives as number 0 and the count
    // is 1, so the service was reachable and had received nothing from the tracing object.
    DesktopNotifications onTheBus(loop, DesktopNotifications::Mode::Bus);
    onTheBus.show("B", "b");
    awaitNotify(0);
    EXPECT_EQ(server.notifyCount(), 1u);
    EXPECT_EQ(server.notify(0).summary, "B");
}
