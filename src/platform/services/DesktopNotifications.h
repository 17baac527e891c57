// The desktop's notifications (org.freedesktop.Notifications on the session
// bus): one notification at a time with a title, a message and its actions
// (buttons: "Dismiss" unless said otherwise). A new one replaces the one
// showing (replaces_id) rather than stacking, and when the user answers it
// on the desktop (one of its actions, or closing it by hand, which counts as
// "Dismiss") the action handler runs on the main loop with the
// notification's id, the one show() returned, so that the caller answers the
// notice it belongs to. No session bus or no notification service: nothing
// happens, silently.
//
// Thread contract: every member runs on the main thread and returns at once.
// The bus work runs on a SessionBusThread, started by the first notification
// and ended once none shows; commands are sent one after the other so that
// each Notify knows the id it replaces. The destructor closes the
// notification still showing, waiting a quarter of a second at the most for
// the bus to take that close.
#pragma once

#include "platform/foundation/LoopLink.h"
#include "platform/services/SessionBusThread.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zvp {

class RunLoop;

class DesktopNotifications {
public:
    enum class Mode {
        Bus,        // the session bus
        TraceOnly,  // headless runs: the trace line only, no bus
    };

    DesktopNotifications(RunLoop& loop, Mode mode);
    ~DesktopNotifications();
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    // Tells a notification from the others: 1, 2, ... in the order shown.
    using NoticeId = uint64_t;

    // Runs with the id of the notification the user answered and the
    // action's label ("Dismiss" when it was closed by hand): at most once per
    // notification, never for one that was replaced, expired or closed by
    // close().
    using ActionHandler = std::function<void(NoticeId id, const std::string& action)>;
    void setActionHandler(ActionHandler handler);

    // Shows title and message with a button for each action, replacing the
    // notification showing, and returns its id. Traced as "notify TITLE".
    NoticeId show(const std::string& title, const std::string& message,
                  const std::vector<std::string>& actions = {"Dismiss"});
    // Takes the notification showing off the desktop.
    void close();

    // TraceOnly: the user presses the button labelled action of the
    // notification showing, as on a desktop. False when none shows or it has
    // no such button.
    bool invokeAction(const std::string& action);

private:
    class Client;
    struct Command;

    LoopLink link_;
    Mode mode_;
    NoticeId lastId_ = 0;
    ActionHandler actionHandler_;
    // TraceOnly: the notification showing (0: none) and its actions.
    NoticeId tracedId_ = 0;
    std::vector<std::string> tracedActions_;
    std::unique_ptr<Client> client_;         // the bus thread's side
    std::unique_ptr<SessionBusThread> bus_;  // goes first: its thread uses the client
};

}  // namespace zvp
