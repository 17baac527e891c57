// The program's icon in the desktop's tray: a StatusNotifierItem on the
// session bus (org.kde.StatusNotifierItem at /StatusNotifierItem, named
// org.kde.StatusNotifierItem-PID-1), registered with the tray's watcher
// (org.kde.StatusNotifierWatcher), with its pictures as pixmaps, a tooltip
// and a menu (DbusMenu at /MenuBar). KDE, Xfce, LXQt, Budgie, Waybar and
// GNOME with the AppIndicator extension host such items.
//
// A tray host is present while the watcher has registered the item and says
// a host is registered with it. The item follows the watcher's name on the
// bus: when it goes (a panel restart) the host is absent, and when it comes
// back the item registers again. Every change of presence reaches the host
// handler; a lost bus connection reaches the lost-bus handler once.
//
// Thread contract: every member runs on the main thread and returns at once.
// The bus work runs on a thread of its own with its own connection, started
// by start(), where every call is asynchronous with a time-out: a bus or a
// watcher that does not answer holds nothing up. The handlers run on the main
// loop. The destructor ends the thread (the bus forgets the item with its
// connection).
//
// Headless (TraceOnly) there is no bus: a host is present or not as the
// program was told, the headless driver activates the item and chooses menu
// entries, and every new picture and tooltip is traced ("tray icon TEXT",
// "tray tooltip TEXT"), as they are on the bus too.
#pragma once

#include "platform/foundation/LoopLink.h"
#include "platform/services/TrayMenu.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zvp {

class RunLoop;

// One picture of the icon: ARGB32 pixels, each as four bytes A, R, G, B (in
// network byte order, as the protocol has them), row after row.
struct TrayPixmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> argb;

    bool operator==(const TrayPixmap&) const = default;
};

// A picture from the program's straight-alpha RGBA rows.
TrayPixmap trayPixmapFromRgba(int width, int height, const std::vector<uint8_t>& rgba);

class StatusNotifierItem {
public:
    enum class Mode {
        Bus,        // the session bus
        TraceOnly,  // headless runs: traced only, a host present or not as told
    };

    struct Handlers {
        std::function<void()> activated;                     // the icon was clicked
        std::function<void(size_t index)> menuEntryChosen;   // an entry of the menu, by its place
        std::function<void(bool present)> hostChanged;       // a tray host came or went
        std::function<void()> busLost;                       // the session bus went away
    };

    // hostPresentWhenTraced: TraceOnly, whether a host is present.
    StatusNotifierItem(RunLoop& loop, Mode mode, bool hostPresentWhenTraced = true);
    ~StatusNotifierItem();
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    void setHandlers(Handlers handlers) { handlers_ = std::move(handlers); }

    // The picture at each size, and what it shows for the trace ("87
    // charging"); the tooltip; the menu. Each may come before start().
    void setIcon(std::vector<TrayPixmap> pixmaps, const std::string& traceText);
    void setToolTip(const std::string& text);
    void setMenu(TrayMenu menu);
    const TrayMenu& menu() const { return menu_; }

    // Bus: starts the bus thread, which registers the item (once; later
    // calls do nothing). TraceOnly: nothing.
    void start();

    bool hostPresent() const { return hostPresent_; }

    // The tray host's user, headless: clicks the icon; chooses the entry of
    // the menu with that label (false when there is none). The handlers run
    // as for a host on the bus.
    void activate();
    bool chooseMenuEntry(const std::string& label);

private:
    class Worker;

    void hostPresenceChanged(bool present, const std::string& why);

    LoopLink link_;
    const Mode mode_;
    Handlers handlers_;
    bool hostPresent_;
    bool saidWhyNoIcon_ = false;  // the log has said once why no icon shows
    // What the item shows, kept for a bus thread started later.
    std::vector<TrayPixmap> icon_;
    std::string toolTip_;
    TrayMenu menu_;
    std::unique_ptr<Worker> worker_;  // Bus, once started
    std::thread thread_;
};

}  // namespace zvp
