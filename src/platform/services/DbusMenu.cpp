/*
 * Serves a flat list of tray entries as a dbusmenu object through sd-bus. attach() registers a
 * table of static handlers with the DbusMenu as their userdata; each call from a host is then
 * read, checked against entries_ and answered from it, and a click goes back to the owner through
 * chosen_. Ids on the bus are list positions plus one, with 0 for the root, so code that indexes
 * entries_ subtracts one after a range check. setEntries() swaps the list, raises revision_ and
 * signals the hosts, which then fetch the layout anew.
 */
#include "platform/services/DbusMenu.h"

#include <systemd/sd-bus.h>

#include <string>
#include <vector>

namespace zvp {

namespace {

constexpr const char* kInterface = "com.canonical.dbusmenu";
constexpr int32_t kRootId = 0;

// Appends one property of an entry: a name and its value in a variant.
template <typename T>
int appendProperty(sd_bus_message* m, const char* name, const char* type, T value) {
    int r = sd_bus_message_open_container(m, 'e', "sv");
    if (r >= 0) r = sd_bus_message_append(m, "s", name);
    if (r >= 0) r = sd_bus_message_open_container(m, 'v', type);
    if (r >= 0) r = sd_bus_message_append(m, type, value);
    if (r >= 0) r = sd_bus_message_close_container(m);
    if (r >= 0) r = sd_bus_message_close_container(m);
    return r;
}

// An empty list asks for all properties, as the protocol has it, so a caller must not pass the
// empty result of a failed read.
bool wanted(const std::vector<std::string>& names, const char* name) {
    if (names.empty()) return true;
    for (const std::string& n : names)
        if (n == name) return true;
    return false;
}

// The properties (a{sv}) of the entry with that id, those named or all.
int appendProperties(sd_bus_message* m, const TrayMenu& entries, int32_t id, const std::vector<std::string>& names) {
    int r = sd_bus_message_open_container(m, 'a', "{sv}");
    if (id == kRootId) {
        if (r >= 0 && wanted(names, "children-display")) r = appendProperty(m, "children-display", "s", "submenu");
    } else {
        const TrayMenuEntry& entry = entries[size_t(id - 1)];
        if (entry.kind == TrayMenuEntry::Kind::Separator) {
            if (r >= 0 && wanted(names, "type")) r = appendProperty(m, "type", "s", "separator");
        } else {
            const std::string label = dbusMenuLabel(entry.label);
            if (r >= 0 && wanted(names, "label")) r = appendProperty(m, "label", "s", label.c_str());
            if (r >= 0 && wanted(names, "enabled")) r = appendProperty(m, "enabled", "b", 1);
            if (entry.kind == TrayMenuEntry::Kind::Checkmark) {
                if (r >= 0 && wanted(names, "toggle-type")) r = appendProperty(m, "toggle-type", "s", "checkmark");
                if (r >= 0 && wanted(names, "toggle-state"))
                    r = appendProperty(m, "toggle-state", "i", int32_t(entry.checked ? 1 : 0));
            }
        }
    }
    if (r >= 0) r = sd_bus_message_close_container(m);
    return r;
}

// With three entries the ids 0 to 3 are known; 0 is the root, so this holds even for an empty
// list.
bool knownId(const TrayMenu& entries, int32_t id) { return id >= kRootId && id <= int32_t(entries.size()); }

// One layout node (ia{sv}av): the entry, and below the root its children
// while depth allows (-1: all).
int appendLayout(sd_bus_message* m, const TrayMenu& entries, int32_t id, int32_t depth,
                 const std::vector<std::string>& names) {
    int r = sd_bus_message_open_container(m, 'r', "ia{sv}av");
    if (r >= 0) r = sd_bus_message_append(m, "i", id);
    if (r >= 0) r = appendProperties(m, entries, id, names);
    // The array of children is opened even when it stays empty, because the node's signature
    // requires it.
    if (r >= 0) r = sd_bus_message_open_container(m, 'a', "v");
    if (id == kRootId && depth != 0)
        for (int32_t child = 1; r >= 0 && child <= int32_t(entries.size()); ++child) {
            r = sd_bus_message_open_container(m, 'v', "(ia{sv}av)");
            // A depth of 1 at the root gives the children with depth 0, and -1 is passed on
            // unchanged. The recursion ends after this one level, since a child's id is never
            // kRootId.
            if (r >= 0) r = appendLayout(m, entries, child, depth < 0 ? -1 : depth - 1, names);
            if (r >= 0) r = sd_bus_message_close_container(m);
        }
    if (r >= 0) r = sd_bus_message_close_container(m);
    if (r >= 0) r = sd_bus_message_close_container(m);
    return r;
}

// Copies the next string array of m and frees what sd-bus allocated for it, the strings as well as
// the array. On failure the result is empty, which wanted() would take as "all", so callers check
// *r first.
std::vector<std::string> readStrings(sd_bus_message* m, int* r) {
    char** strv = nullptr;
    *r = sd_bus_message_read_strv(m, &strv);
    std::vector<std::string> strings;
    for (char** s = strv; s && *s; ++s) {
        strings.emplace_back(*s);
        free(*s);
    }
    free(strv);
    return strings;
}

// Answers the call m with the reply fill(reply) builds; sd-bus's result.
template <typename Fill>
int reply(sd_bus_message* m, Fill fill) {
    sd_bus_message* answer = nullptr;
    int r = sd_bus_message_new_method_return(m, &answer);
    if (r >= 0) r = fill(answer);
    // With a null bus the message goes out on the bus it belongs to. Sending takes its own
    // reference, so ours is dropped below on success and failure alike.
    if (r >= 0) r = sd_bus_send(nullptr, answer, nullptr);
    sd_bus_message_unref(answer);
    return r;
}

}  // namespace

std::string dbusMenuLabel(const std::string& label) {
    std::string shown;
    for (char c : label) {
        shown += c;
        if (c == '_') shown += '_';
    }
    return shown;
}

// sd-bus calls plain function pointers, so the handlers are static and get their DbusMenu from
// userdata; being nested, they can reach its private members. A negative return makes sd-bus
// answer the caller with an error.
struct DbusMenu::Handlers {
    static DbusMenu& menu(void* userdata) { return *static_cast<DbusMenu*>(userdata); }

    // GetLayout(parentId, recursionDepth, propertyNames) -> (revision, layout)
    static int getLayout(sd_bus_message* m, void* userdata, sd_bus_error* error) {
        DbusMenu& self = menu(userdata);
        int32_t parent = 0, depth = 0;
        int r = sd_bus_message_read(m, "ii", &parent, &depth);
        if (r < 0) return r;
        const std::vector<std::string> names = readStrings(m, &r);
        if (r < 0) return r;
        if (!knownId(self.entries_, parent))
            return sd_bus_error_setf(error, SD_BUS_ERROR_INVALID_ARGS, "no menu entry %d", int(parent));
        // The revision goes before the layout, so the host can tell which list the nodes belong
        // to.
        return reply(m, [&](sd_bus_message* answer) {
            const int appended = sd_bus_message_append(answer, "u", self.revision_);
            return appended < 0 ? appended : appendLayout(answer, self.entries_, parent, depth, names);
        });
    }

    // GetGroupProperties(ids, propertyNames) -> a(ia{sv}); no ids: every entry.
    static int getGroupProperties(sd_bus_message* m, void* userdata, sd_bus_error*) {
        DbusMenu& self = menu(userdata);
        const void* idData = nullptr;
        size_t idBytes = 0;
        int r = sd_bus_message_read_array(m, 'i', &idData, &idBytes);
        if (r < 0) return r;
        // Copied because the data lies inside the message and the list may be filled below. The
        // length is in bytes: 12 bytes are three ids.
        std::vector<int32_t> ids(static_cast<const int32_t*>(idData),
                                 static_cast<const int32_t*>(idData) + idBytes / sizeof(int32_t));
        const std::vector<std::string> names = readStrings(m, &r);
        if (r < 0) return r;
        if (ids.empty())
            for (int32_t id = 0; id <= int32_t(self.entries_.size()); ++id) ids.push_back(id);
        return reply(m, [&](sd_bus_message* answer) {
            int built = sd_bus_message_open_container(answer, 'a', "(ia{sv})");
            for (int32_t id : ids) {
                // Unknown ids are left out of the answer. After an error the remaining rounds do
                // nothing, so built still holds that error at the end.
                if (built < 0 || !knownId(self.entries_, id)) continue;
                built = sd_bus_message_open_container(answer, 'r', "ia{sv}");
                if (built >= 0) built = sd_bus_message_append(answer, "i", id);
                if (built >= 0) built = appendProperties(answer, self.entries_, id, names);
                if (built >= 0) built = sd_bus_message_close_container(answer);
            }
            return built < 0 ? built : sd_bus_message_close_container(answer);
        });
    }

    // GetProperty(id, name) -> v
    static int getProperty(sd_bus_message* m, void* userdata, sd_bus_error* error) {
        DbusMenu& self = menu(userdata);
        int32_t id = 0;
        const char* name = nullptr;
        int r = sd_bus_message_read(m, "is", &id, &name);
        if (r < 0) return r;
        if (!knownId(self.entries_, id))
            return sd_bus_error_setf(error, SD_BUS_ERROR_INVALID_ARGS, "no menu entry %d", int(id));
        const TrayMenuEntry* entry = id == kRootId ? nullptr : &self.entries_[size_t(id - 1)];
        using Kind = TrayMenuEntry::Kind;
        const std::string property = name;
        // The variant is given as its type and then its value. The temporary label lives until the
        // whole call is done, by which time the reply has its own copy.
        if (property == "label" && entry && entry->kind != Kind::Separator)
            return sd_bus_reply_method_return(m, "v", "s", dbusMenuLabel(entry->label).c_str());
        if (property == "type" && entry && entry->kind == Kind::Separator)
            return sd_bus_reply_method_return(m, "v", "s", "separator");
        if (property == "toggle-state" && entry && entry->kind == Kind::Checkmark)
            return sd_bus_reply_method_return(m, "v", "i", int32_t(entry->checked ? 1 : 0));
        if (property == "children-display" && !entry) return sd_bus_reply_method_return(m, "v", "s", "submenu");
        return sd_bus_error_setf(error, SD_BUS_ERROR_INVALID_ARGS, "menu entry %d has no %s", int(id), name);
    }

    // A click on an entry that can be chosen; false for any other id.
    static bool click(DbusMenu& self, int32_t id, const char* eventId) {
        // The root gives false too, so callers test for kRootId themselves before they report an
        // id as unknown. Other events and clicks on a separator give true but have no effect.
        if (id < 1 || id > int32_t(self.entries_.size())) return false;
        // Runs the owner's callback at once, before the host gets its reply, with the list index:
        // id 1 is index 0.
        if (std::string(eventId) == "clicked" && self.entries_[size_t(id - 1)].kind != TrayMenuEntry::Kind::Separator)
            self.chosen_(size_t(id - 1));
        return true;
    }

    // Event(id, eventId, data, timestamp)
    static int event(sd_bus_message* m, void* userdata, sd_bus_error* error) {
        DbusMenu& self = menu(userdata);
        int32_t id = 0;
        const char* eventId = nullptr;
        int r = sd_bus_message_read(m, "is", &id, &eventId);
        if (r < 0) return r;
        if (!click(self, id, eventId) && id != kRootId)
            return sd_bus_error_setf(error, SD_BUS_ERROR_INVALID_ARGS, "no menu entry %d", int(id));
        return sd_bus_reply_method_return(m, "");
    }

    // EventGroup(a(isvu)) -> the ids not found
    static int eventGroup(sd_bus_message* m, void* userdata, sd_bus_error*) {
        DbusMenu& self = menu(userdata);
        std::vector<int32_t> unknown;
        int r = sd_bus_message_enter_container(m, 'a', "(isvu)");
        while (r >= 0) {
            int32_t id = 0;
            const char* eventId = nullptr;
            uint32_t timestamp = 0;
            // Returns 0 at the end of the array, which ends the loop without an error.
            r = sd_bus_message_enter_container(m, 'r', "isvu");
            if (r <= 0) break;
            r = sd_bus_message_read(m, "is", &id, &eventId);
            if (r >= 0) r = sd_bus_message_skip(m, "v");
            // Not used, but a struct must be read to its end before it can be left.
            if (r >= 0) r = sd_bus_message_read(m, "u", &timestamp);
            if (r >= 0) r = sd_bus_message_exit_container(m);
            if (r >= 0 && !click(self, id, eventId) && id != kRootId) unknown.push_back(id);
        }
        // Clicks earlier in the group have already been delivered when a later element fails to
        // read.
        if (r < 0) return r;
        return reply(m, [&](sd_bus_message* answer) {
            return sd_bus_message_append_array(answer, 'i', unknown.data(), unknown.size() * sizeof(int32_t));
        });
    }

    // AboutToShow(id) -> needUpdate: the layout is always up to date.
    static int aboutToShow(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "b", 0); }

    // AboutToShowGroup(ids) -> (updatesNeeded, idErrors)
    static int aboutToShowGroup(sd_bus_message* m, void*, sd_bus_error*) {
        // The two zeros are the element counts of the two arrays, both empty.
        return sd_bus_reply_method_return(m, "aiai", 0, 0);
    }

    static int version(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
        return sd_bus_message_append(reply, "u", uint32_t{3});
    }
    static int textDirection(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                             sd_bus_error*) {
        return sd_bus_message_append(reply, "s", "ltr");
    }
    static int status(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
        return sd_bus_message_append(reply, "s", "normal");
    }
    static int iconThemePath(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                             sd_bus_error*) {
        return sd_bus_message_append(reply, "as", 0);
    }

    static const sd_bus_vtable kVtable[];
};

// The signatures must match what the handlers read and append, as sd-bus checks a call's arguments
// against them before a handler runs. The table is static because sd-bus goes on using it while
// the object is registered.
const sd_bus_vtable DbusMenu::Handlers::kVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("GetLayout", "iias", "u(ia{sv}av)", &Handlers::getLayout, 0),
    SD_BUS_METHOD("GetGroupProperties", "aias", "a(ia{sv})", &Handlers::getGroupProperties, 0),
    SD_BUS_METHOD("GetProperty", "is", "v", &Handlers::getProperty, 0),
    SD_BUS_METHOD("Event", "isvu", "", &Handlers::event, 0),
    SD_BUS_METHOD("EventGroup", "a(isvu)", "ai", &Handlers::eventGroup, 0),
    SD_BUS_METHOD("AboutToShow", "i", "b", &Handlers::aboutToShow, 0),
    SD_BUS_METHOD("AboutToShowGroup", "ai", "aiai", &Handlers::aboutToShowGroup, 0),
    SD_BUS_PROPERTY("Version", "u", &Handlers::version, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("TextDirection", "s", &Handlers::textDirection, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Status", "s", &Handlers::status, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("IconThemePath", "as", &Handlers::iconThemePath, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_SIGNAL("ItemsPropertiesUpdated", "a(ia{sv})a(ias)", 0),
    SD_BUS_SIGNAL("LayoutUpdated", "ui", 0),
    SD_BUS_SIGNAL("ItemActivationRequested", "iu", 0),
    SD_BUS_VTABLE_END};


DbusMenu::DbusMenu(std::function<void(size_t)> chosen) : chosen_(std::move(chosen)) {}

// Dropping the slot unregisters the object, so no handler runs with a dangling userdata. Without
// attach() the slot is null, which sd-bus accepts.
DbusMenu::~DbusMenu() { sd_bus_slot_unref(slot_); }

// The bus is kept without a reference of its own, so it must stay valid for as long as
// setEntries() may signal on it.
int DbusMenu::attach(sd_bus* bus) {
    bus_ = bus;
    return sd_bus_add_object_vtable(bus, &slot_, kPath, kInterface, Handlers::kVtable, this);
}

void DbusMenu::setEntries(TrayMenu entries) {
    // An equal list keeps its revision, which spares the hosts a needless reload.
    if (entries == entries_) return;
    entries_ = std::move(entries);
    ++revision_;
    // Sent after the list and revision are in place, so a host that asks at once gets the new
    // layout. The first change sends revision 2 with parent 0, meaning everything below the root.
    // Before attach() the list is just stored.
    if (bus_) sd_bus_emit_signal(bus_, kPath, kInterface, "LayoutUpdated", "ui", revision_, kRootId);
}

}  // namespace zvp
