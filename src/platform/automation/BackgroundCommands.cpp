/*
 * Lets a script act on what lies around the window's content: its close button, the tray icon and
 * the desktop notification. Each command checks its arguments, refuses with a ScriptError when its
 * target is absent, acts on it, then runs the loop's pending work so that the next command meets
 * the outcome. The handlers keep references to the window, loop, tray and notifications, which
 * must therefore outlive the runner's use of them.
 */
#include "platform/automation/BackgroundCommands.h"

#include "platform/automation/ScriptRunner.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/StatusNotifierItem.h"
#include "platform/ui/Window.h"

namespace zvp {

namespace {
using Args = ScriptRunner::Args;

std::string menuLabels(const StatusNotifierItem& tray) {
    std::string labels;
    // Separators offer nothing to choose. An empty string so far marks the first entry, so two
    // entries read "Show Window, Quit".
    for (const TrayMenuEntry& entry : tray.menu())
        if (entry.kind != TrayMenuEntry::Kind::Separator) labels += (labels.empty() ? "" : ", ") + entry.label;
    return labels;
}
}  // namespace

void registerBackgroundCommands(ScriptRunner& runner, Window& window, RunLoop& loop, StatusNotifierItem& tray,
                                DesktopNotifications& notifications) {
    runner.addCommand("close-window", "close-window", [&window, &loop](const Args& args) {
        ScriptRunner::expectCount(args, 0, 0, "close-window");
        if (!window.isShown()) throw ScriptError("the window is hidden: there is nothing to close");
        window.requestClose();
        loop.runPending();
    });
    const std::string trayUsage = "tray activate | tray menu <label>";
    runner.addCommand("tray", trayUsage, [&tray, &loop, trayUsage](const Args& args) {
        // The empty test comes first because the others read args[0]. A stray word after activate
        // is refused, while menu takes several, since a label may hold spaces.
        if (args.empty() || (args[0] == "activate" && args.size() != 1) || (args[0] == "menu" && args.size() < 2) ||
            (args[0] != "activate" && args[0] != "menu"))
            throw ScriptError("usage: " + trayUsage);
        if (!tray.hostPresent()) throw ScriptError("no tray host shows the icon (the run has --tray absent)");
        if (args[0] == "activate") {
            tray.activate();
        } else if (const std::string wanted = ScriptRunner::joined(args, 1); !tray.chooseMenuEntry(wanted)) {
            throw ScriptError("the tray menu has no entry \"" + wanted + "\"; it has " + menuLabels(tray));
        }
        loop.runPending();
    });
    runner.addCommand("notification", "notification <label>", [&notifications, &loop](const Args& args) {
        if (args.empty()) throw ScriptError("usage: notification <label>");
        const std::string wanted = ScriptRunner::joined(args, 0);
        if (!notifications.invokeAction(wanted))
            throw ScriptError("no desktop notification with a \"" + wanted + "\" button shows");
        loop.runPending();
    });
}

}  // namespace zvp
