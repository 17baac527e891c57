/*
 * Ties the window, the tray icon, desktop notifications and the controller together so that the
 * program can go on with its window closed. Controller changes arrive through a callback that
 * posts one refresh() to the run loop; this compares the new icon and tooltip with the last ones
 * sent and passes on what differs. Clicks, menu choices and notification answers come the other
 * way and end in showWindow(), hideWindow(), quit() or a controller call. The two flags busLost_
 * and hiddenUntilChargeDone_ decide whether a close may hide the window and whether a finished
 * charge ends the program.
 */
#include "app/BackgroundPresence.h"

#include "app/ZelvoraProViewController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/images/TrayIconArt.h"
#include "platform/services/AutostartEntry.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/IdleTimer.h"
#include "platform/services/StatusNotifierItem.h"
#include "platform/ui/Window.h"

namespace zvp {

namespace {

// The sizes panels ask for most: a host scales the nearest.
constexpr int kIconSizes[] = {22, 32, 48};

constexpr const char* kKeepsWatchingTitle = "Zelvora Pro Keeps Watching";
constexpr const char* kKeepsWatchingMessage =
    "It stays in the panel with the battery's level, and its alarms and notices go on with the window closed. "
    "To end it, choose Quit in the icon's menu.";
constexpr const char* kWatchingChargeTitle = "Zelvora Pro Keeps Watching This Charge";
constexpr const char* kWatchingChargeMessage =
    "The window is closed, but this charge's alarms will sound; the program ends once they are done.";
// Serves as menu entry, as notification button and as the text notificationAnswered() compares the
// answer with, so the button and the check cannot drift apart.
constexpr const char* kQuitLabel = "Quit";

// A value outside 0 to 2 gives "?", so the menu can still be built; 2 gives "Rapid Charge Alarm:
// Repeat".
const char* modeName(int mode) {
    switch (mode) {
        case 0: return "Off";
        case 1: return "On";
        case 2: return "Repeat";
        default: return "?";
    }
}

}  // namespace

// The handlers set here capture this, which is why the destructor has to take each of them back.
BackgroundPresence::BackgroundPresence(Parts parts) : parts_(parts), link_(parts.loop) {
    ZelvoraProViewController& controller = parts_.controller;
    controller.backgroundStateChanged = [this] { refreshSoon(); };
    parts_.window.setCloseHandler([this] { windowCloseRequested(); });
    parts_.notifications.setActionHandler(
        [this](DesktopNotifications::NoticeId id, const std::string& action) { notificationAnswered(id, action); });
    StatusNotifierItem::Handlers handlers;
    handlers.activated = [this] {
        if (parts_.window.isShown())
            hideWindow();
        else
            showWindow();
    };
    handlers.menuEntryChosen = [this](size_t index) { menuEntryChosen(index); };
    // Without a host the icon is gone: nothing in the menu changes, but the
    // next close decides by it.
    handlers.hostChanged = [](bool) {};
    // The bus will not come back: a hidden window would be out of reach,
    // and closing the window quits from now on.
    handlers.busLost = [this] {
        // Set before the window is shown, so a close that follows already takes the quitting
        // branch of windowCloseRequested().
        busLost_ = true;
        if (!parts_.window.isShown()) showWindow();
    };
    parts_.tray.setHandlers(std::move(handlers));
}

BackgroundPresence::~BackgroundPresence() {
    parts_.controller.backgroundStateChanged = nullptr;
    parts_.window.setCloseHandler({});
    parts_.notifications.setActionHandler({});
    parts_.tray.setHandlers({});
}

// The tray starts last, when its icon, tooltip and menu have been set. The idle timer and the
// controller learn first whether a window is up.
void BackgroundPresence::start() {
    parts_.idleTimer.setWindowShown(parts_.window.isShown());  // --background: no window yet
    parts_.controller.windowShownChanged(parts_.window.isShown());
    refresh();
    parts_.tray.start();
}

// ============================================================================
// Window
// ============================================================================

void BackgroundPresence::showWindow() {
    // Once the user asks for the window, the end of the charge must no longer end the program;
    // left set, the flag would make refresh() quit with the window open.
    hiddenUntilChargeDone_ = false;
    std::string error;
    if (!parts_.window.show(&error)) {
        consoleLog("cannot show the window: " + error);
        return;
    }
    // Reached only when the window did open, so the idle timer and the controller are not told of
    // a window that failed to show.
    parts_.idleTimer.setWindowShown(true);
    parts_.controller.windowShownChanged(true);
    showMenu();
}

void BackgroundPresence::hideWindow() {
    parts_.window.hide();
    parts_.idleTimer.setWindowShown(false);
    parts_.controller.windowShownChanged(false);
    showMenu();
}

void BackgroundPresence::windowCloseRequested() {
    ZelvoraProViewController& controller = parts_.controller;
    if (busLost_) {
        quit("window-closed");  // nothing on the desktop could show or end a hidden program
        return;
    }
    // The host is asked about at each close, since a panel can come or go while the program runs.
    // Without one, a hidden window would have no icon to bring it back.
    if (controller.runInBackground == 1 && parts_.tray.hostPresent()) {
        hideWindow();
        // Zero means the user has not been told yet; remembering it keeps later closes silent.
        if (controller.runInBackgroundTold == 0) {
            notify(kKeepsWatchingTitle, kKeepsWatchingMessage, {});
            controller.rememberRunInBackgroundTold();
        }
        return;
    }
    // Reached with the setting on only when no tray host is present. With the setting off, even a
    // tracked charge does not keep the program, and the close falls through to quit().
    if (controller.runInBackground == 1 && controller.chargeNeedsWatching()) {
        hideWindow();
        hiddenUntilChargeDone_ = true;
        notify(kWatchingChargeTitle, kWatchingChargeMessage, {kQuitLabel});
        return;
    }
    quit("window-closed");
}

void BackgroundPresence::quit(const std::string& why) {
    // The alarm stops first, as its notice's answer would stop it.
    parts_.controller.stopSoundingAlarm();
    trace::emit("quit " + why);
    if (quitHandler_)
        quitHandler_();
    else
        parts_.loop.quit();
}

// ============================================================================
// What the icon shows
// ============================================================================

void BackgroundPresence::refreshSoon() {
    // Several changes before the loop gets round to the posted call share it: three changes in one
    // operation give one refresh().
    if (refreshPosted_) return;
    refreshPosted_ = true;
    // After the controller's operation has ended: its fields are settled then.
    link_.post([this] {
        // Cleared before refresh() runs, so that a change made during it posts another one instead
        // of being lost.
        refreshPosted_ = false;
        refresh();
    });
}

void BackgroundPresence::refresh() {
    const TrayBattery battery = parts_.controller.trayBattery();
    const TrayIconLook look = trayIconLook(battery);
    // shownLook_ holds nothing at first, so the first call sets an icon whatever the look. After
    // that the three sizes are drawn again only for a different look.
    if (look != shownLook_) {
        shownLook_ = look;
        std::vector<TrayPixmap> pixmaps;
        for (int size : kIconSizes) {
            const Pixmap picture = drawTrayIcon(look, size);
            pixmaps.push_back(trayPixmapFromRgba(picture.width, picture.height, picture.rgba));
        }
        parts_.tray.setIcon(std::move(pixmaps), trayIconTraceText(look));
    }
    const std::string toolTip = trayToolTip(battery);
    if (toolTip != shownToolTip_) {
        shownToolTip_ = toolTip;
        parts_.tray.setToolTip(toolTip);
    }
    showMenu();
    // Checked at the end of each refresh, so the controller has to report the change that finishes
    // the charge, or an answered notice has to post a refresh, for the program to end here. The
    // flag is cleared first so that a later refresh does not quit a second time.
    if (hiddenUntilChargeDone_ && !parts_.controller.chargeNeedsWatching()) {
        hiddenUntilChargeDone_ = false;
        quit("charge-done");
    }
}

void BackgroundPresence::showMenu() {
    const ZelvoraProViewController& c = parts_.controller;
    using Kind = TrayMenuEntry::Kind;
    // The whole menu is built anew from current state at each call, with each entry beside its
    // action, so inserting or moving a line keeps the two together.
    const std::pair<MenuAction, TrayMenuEntry> entries[] = {
        {MenuAction::ShowOrHide, {Kind::Action, parts_.window.isShown() ? "Hide Window" : "Show Window"}},
        {MenuAction::None, {Kind::Separator, ""}},
        {MenuAction::RapidAlarm,
         {Kind::Action, std::string("Rapid Charge Alarm: ") + modeName(c.rapidChargeAlertOffOnRepeat)}},
        {MenuAction::FullAlarm,
         {Kind::Action, std::string("Full Charge Alarm: ") + modeName(c.fullChargeAlertOffOnRepeat)}},
        {MenuAction::None, {Kind::Separator, ""}},
        {MenuAction::RunInBackground, {Kind::Checkmark, "Keep Running When Closed", c.runInBackground == 1}},
        {MenuAction::StartAtLogin, {Kind::Checkmark, "Start at Login", parts_.autostart.isEnabled()}},
        {MenuAction::None, {Kind::Separator, ""}},
        {MenuAction::Quit, {Kind::Action, kQuitLabel}},
    };
    TrayMenu menu;
    // menuActions_ runs parallel to the menu, separators included, because the tray reports a
    // choice by position. Index 3 is the full charge alarm: the window entry is 0, a separator 1,
    // the rapid alarm 2.
    menuActions_.clear();
    for (const auto& [action, entry] : entries) {
        menuActions_.push_back(action);
        menu.push_back(entry);
    }
    // Callers may call this freely, as an unchanged menu is not sent again.
    if (menu != parts_.tray.menu()) parts_.tray.setMenu(std::move(menu));
}

// ============================================================================
// Answers from the desktop
// ============================================================================

void BackgroundPresence::menuEntryChosen(size_t index) {
    // The index comes from outside this class, so one past the end of the list is ignored.
    if (index >= menuActions_.size()) return;
    ZelvoraProViewController& controller = parts_.controller;
    switch (menuActions_[index]) {
        case MenuAction::ShowOrHide:
            if (parts_.window.isShown())
                hideWindow();
            else
                showWindow();
            break;
        // As the settings screen's buttons: off, on, repeat.
        case MenuAction::RapidAlarm: controller.rapidChargeAlertToggle(); break;
        case MenuAction::FullAlarm: controller.fullChargeAlertToggle(); break;
        case MenuAction::RunInBackground:
            controller.runInBackgroundToggle();
            // Updates the tick at once, without relying on a posted refresh.
            showMenu();
            break;
        case MenuAction::StartAtLogin: toggleStartAtLogin(); break;
        case MenuAction::Quit: quit("menu"); break;
        case MenuAction::None: break;
    }
}

void BackgroundPresence::toggleStartAtLogin() {
    AutostartEntry& autostart = parts_.autostart;
    // The wanted state is the opposite of what the entry says now, not of the tick last drawn,
    // which may be out of date if the entry was changed elsewhere.
    const bool wanted = !autostart.isEnabled();
    std::string error;
    if (!autostart.setEnabled(wanted, &error)) {
        // Said where the user looks, the window being closed or not; the
        // entry keeps its tick as it was.
        consoleLog("start at login: " + error);
        notify(wanted ? "Cannot Start at Login" : "Cannot Stop Starting at Login", error, {});
    }
    showMenu();
}

void BackgroundPresence::notify(const std::string& title, const std::string& message,
                                const std::vector<std::string>& actions) {
    parts_.notifications.show(title, message, actions);
    // It takes the place of a stage-done notice showing there.
    parts_.controller.desktopNoticeId = 0;
}

void BackgroundPresence::notificationAnswered(DesktopNotifications::NoticeId id, const std::string& action) {
    // The controller gets each answer first, whichever notice it belongs to; the action text alone
    // then decides about the window and quitting.
    parts_.controller.desktopNoticeAnswered(id, action);
    // Opening also clears hiddenUntilChargeDone_, so the refresh posted below does not end the
    // program under a window just shown.
    if (action == "Open") showWindow();
    if (action == kQuitLabel) quit("notification");
    refreshSoon();  // an answered notice may be all a hidden charge waited for
}

}  // namespace zvp
