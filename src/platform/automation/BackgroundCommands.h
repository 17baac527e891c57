// The headless driver's commands for a program whose window may be closed:
// closing the window, the tray icon and its menu, and the buttons of the
// desktop notification showing.
#pragma once

namespace zvp {

class DesktopNotifications;
class RunLoop;
class ScriptRunner;
class StatusNotifierItem;
class Window;

// close-window                 the user closes the window (its close button)
// tray activate                the user clicks the tray icon
// tray menu <label>            the user chooses the entry of the icon's menu with that label
//                              ("Show Window", "Start at Login", "Quit", ...)
// notification <label>         the user presses a button of the desktop notification
//                              showing ("Dismiss", "Open", "Quit")
// The tray commands need a tray host (not with --tray absent).
void registerBackgroundCommands(ScriptRunner& runner, Window& window, RunLoop& loop, StatusNotifierItem& tray,
                                DesktopNotifications& notifications);

}  // namespace zvp
