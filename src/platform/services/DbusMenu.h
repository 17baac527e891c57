// The tray icon's menu on the session bus: the object /MenuBar with the
// interface com.canonical.dbusmenu (version 3), which every tray host reads
// menus of StatusNotifierItems from. Its root holds one entry per
// TrayMenuEntry, ids 1, 2, ... in order; a host asks for the layout, shows
// it, and reports a click with Event(id, "clicked"). Each new list of
// entries is a new revision, announced with LayoutUpdated.
//
// Thread contract: the bus thread of the StatusNotifierItem alone: made,
// attached, changed and destroyed there, and its handler runs there.
#pragma once

#include "platform/services/TrayMenu.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct sd_bus;
struct sd_bus_slot;

namespace zvp {

class DbusMenu {
public:
    static constexpr const char* kPath = "/MenuBar";

    // chosen(index) runs when the host reports a click on entry index.
    explicit DbusMenu(std::function<void(size_t index)> chosen);
    ~DbusMenu();
    DbusMenu(const DbusMenu&) = delete;
    DbusMenu& operator=(const DbusMenu&) = delete;

    // Serves the menu on bus at kPath; sd-bus's answer (negative: an errno).
    int attach(sd_bus* bus);
    // The entries from now on; a host that shows the menu is told.
    void setEntries(TrayMenu entries);

private:
    struct Handlers;
    friend struct Handlers;

    std::function<void(size_t)> chosen_;
    sd_bus* bus_ = nullptr;
    sd_bus_slot* slot_ = nullptr;
    TrayMenu entries_;
    uint32_t revision_ = 1;
};

// A label as dbusmenu shows it: an underscore there marks the next letter as
// the key of the entry, so the label's own underscores are doubled.
std::string dbusMenuLabel(const std::string& label);

}  // namespace zvp
