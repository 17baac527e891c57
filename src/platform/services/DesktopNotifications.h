// The desktop's notifications (org.freedesktop.Notifications on the session
// bus): one notification at a time with a title, a message and its actions
// (buttons: "Dismiss" unless said otherwise). A new one replaces the one
// showing (replaces_id) rather than stacking, and when the user answers it
// on the desktop (one of its actions, or closing it by hand, which counts as
// "Dismiss") the action handler runs on the main loop. No session bus or no
// notification service: nothing happens, silently.
//
// Thread contract: every member runs on the main thread and returns at once.
// The bus work runs on a thread of its own with its own connection, started
// by the first notification and ended once none shows (an idle program keeps
// no thread and no connection waiting); calls there are asynchronous with a
// time-out, and commands are sent one after the other so that each Notify
// knows the id it replaces. The destructor closes the notification still
// showing and joins the thread, waiting a quarter of a second at the most
// for the bus to take that close.
#pragma once

#include "platform/foundation/LoopLink.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>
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

    // Runs with the title of the notification the user answered and the
    // action's label ("Dismiss" when it was closed by hand): at most once per
    // notification, never for one that was replaced, expired or closed by
    // close().
    using ActionHandler = std::function<void(const std::string& title, const std::string& action)>;
    void setActionHandler(ActionHandler handler);

    // Shows title and message with a button for each action, replacing the
    // notification showing. Traced as "notify TITLE".
    void show(const std::string& title, const std::string& message,
              const std::vector<std::string>& actions = {"Dismiss"});
    // Takes the notification showing off the desktop.
    void close();

    // TraceOnly: the user presses the button labelled action of the
    // notification showing, as on a desktop. False when none shows or it has
    // no such button.
    bool invokeAction(const std::string& action);

private:
    class Worker;
    struct Command;

    // Hands the command to the bus thread, starting one when none runs.
    void send(const Command& command);
    void startWorker();

    LoopLink link_;
    Mode mode_;
    ActionHandler actionHandler_;
    // TraceOnly: the notification showing, and its actions; no title: none.
    std::string tracedTitle_;
    std::vector<std::string> tracedActions_;
    // The bus thread's state: none in TraceOnly mode and before the first
    // notification; it may have ended by itself since (nothing showed).
    std::unique_ptr<Worker> worker_;
    std::thread thread_;
};

}  // namespace zvp
