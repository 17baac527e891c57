// The entries of the tray icon's menu, as the program lists them and the
// menu on the bus (DbusMenu) and the headless driver show them.
#pragma once

#include <string>
#include <vector>

namespace zvp {

struct TrayMenuEntry {
    enum class Kind {
        Action,     // a plain entry
        Checkmark,  // an entry with a tick, on or off
        Separator,
    };

    Kind kind = Kind::Action;
    std::string label;
    bool checked = false;  // Checkmark only

    bool operator==(const TrayMenuEntry&) const = default;
};

using TrayMenu = std::vector<TrayMenuEntry>;

}  // namespace zvp
