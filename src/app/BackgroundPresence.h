// The program while its window may be closed: the tray icon with the level,
// its tooltip and menu, hiding and showing the window, and what closing the
// window does.
//
// Closing the window hides it while a tray host shows the icon and the
// setting run_in_background is on (the first time, a desktop notification
// says so and how to quit). Without a tray host it quits, as it always did,
// unless a charge is tracked: then the window hides and the program keeps
// going until that charge's alarms are done, with a notification whose
// "Quit" ends it at once. Once the session bus has gone, closing quits.
// Escape quits whatever the tray (the window's own).
//
// Hidden, the window lets go of everything it draws with; the controller
// goes on as with the window open (its state does not depend on the window),
// and its stage-done notices reach the desktop with "Dismiss" and "Open".
//
// Main thread. Made once the program has launched; it outlives neither the
// window nor the controller, and takes its handlers back when it goes.
#pragma once

#include "app/TrayStatus.h"
#include "platform/foundation/LoopLink.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/TrayMenu.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zvp {

class AutostartEntry;
class IdleTimer;
class RunLoop;
class StatusNotifierItem;
class Window;
class ZelvoraProViewController;

class BackgroundPresence {
public:
    struct Parts {
        RunLoop& loop;
        Window& window;
        ZelvoraProViewController& controller;
        StatusNotifierItem& tray;
        DesktopNotifications& notifications;
        AutostartEntry& autostart;
        IdleTimer& idleTimer;
    };

    explicit BackgroundPresence(Parts parts);
    ~BackgroundPresence();
    BackgroundPresence(const BackgroundPresence&) = delete;
    BackgroundPresence& operator=(const BackgroundPresence&) = delete;

    // Puts the icon, its tooltip and its menu up and starts the tray.
    void start();

    // How the program ends; by default the loop quits.
    void setQuitHandler(std::function<void()> handler) { quitHandler_ = std::move(handler); }

    void showWindow();
    void hideWindow();
    // Closing the window, as described above.
    void windowCloseRequested();
    // Ends the program, an alarm that sounds stopped first. Traced "quit
    // WHY" (why: "menu", "notification", "window-closed", "charge-done").
    void quit(const std::string& why);

private:
    enum class MenuAction { ShowOrHide, RapidAlarm, FullAlarm, RunInBackground, StartAtLogin, Quit, None };

    // What changed in the controller is shown: posted once for many changes.
    void refreshSoon();
    void refresh();
    void showMenu();
    void menuEntryChosen(size_t index);
    void notificationAnswered(DesktopNotifications::NoticeId id, const std::string& action);
    void toggleStartAtLogin();
    // A notification of the program's own, in place of any showing.
    void notify(const std::string& title, const std::string& message, const std::vector<std::string>& actions);

    Parts parts_;
    LoopLink link_;
    std::function<void()> quitHandler_;
    bool refreshPosted_ = false;
    std::optional<TrayIconLook> shownLook_;  // the picture up, redrawn only when this changes
    std::string shownToolTip_;
    std::vector<MenuAction> menuActions_;    // what each entry of the menu up does
    // Closed without a tray host while a charge was tracked: the program
    // ends once the charge's alarms are done.
    bool hiddenUntilChargeDone_ = false;
    bool busLost_ = false;  // the session bus went away for good
};

}  // namespace zvp
