/*
 * Shows a tray icon by serving a StatusNotifierItem object on the session bus from a thread of its
 * own. The main thread keeps the icon, tooltip and menu, and publishes copies to the Worker under
 * a mutex; an eventfd wakes the bus thread, which takes them over and signals the host to read
 * again. The Worker registers with the tray's watcher, asks whether a host shows icons, and
 * repeats this when the watcher changes. Clicks, menu choices and changes of presence travel back
 * through callbacks that post to the loop, so the handlers run there. In trace mode no Worker is
 * made, and activate() and chooseMenuEntry() still reach the handlers.
 */
#include "platform/services/StatusNotifierItem.h"

#include "platform/foundation/Log.h"
#include "platform/services/DbusMenu.h"

#include <systemd/sd-bus.h>
#include <systemd/sd-event.h>

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <system_error>

namespace zvp {

namespace {

constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kWatcherInterface = "org.kde.StatusNotifierWatcher";
constexpr const char* kItemId = "zelvora-pro";
constexpr const char* kItemTitle = "Zelvora Pro";
constexpr uint64_t kCallTimeoutUsec = 5'000'000;

}  // namespace

// Moves the alpha byte to the front of each pixel, the byte order the tray protocol wants: (10,
// 20, 30, 255) becomes (255, 10, 20, 30). The size is not checked against width and height; bytes
// of an incomplete last pixel stay zero.
TrayPixmap trayPixmapFromRgba(int width, int height, const std::vector<uint8_t>& rgba) {
    TrayPixmap pixmap{width, height, std::vector<uint8_t>(rgba.size())};
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        pixmap.argb[i] = rgba[i + 3];
        pixmap.argb[i + 1] = rgba[i];
        pixmap.argb[i + 2] = rgba[i + 1];
        pixmap.argb[i + 3] = rgba[i + 2];
    }
    return pixmap;
}

// The bus thread and its state. The main thread only publishes what the
// item shows and sets stopping; everything else belongs to the thread.
class StatusNotifierItem::Worker {
public:
    // Called on the bus thread, so whoever fills these in must hand the call over to the loop, as
    // start() does.
    struct Reports {
        std::function<void()> activated;
        std::function<void(size_t)> chosen;
        std::function<void(bool present, std::string why)> presence;
        std::function<void(std::string why)> busLost;
    };

    // menu_ is built from reports_, which works because reports_ is declared first; keep the two
    // members in that order.
    explicit Worker(Reports reports)
        : reports_(std::move(reports)), menu_(std::make_unique<DbusMenu>(reports_.chosen)) {}

    // Runs after the thread has been joined or when none was started. The slots and the menu go
    // before the bus they are attached to, and the bus before its event loop. Unreferencing a null
    // slot does nothing, so a Worker that never connected can be destroyed too.
    ~Worker() {
        sd_bus_slot_unref(registerCall_);
        sd_bus_slot_unref(hostQuery_);
        sd_bus_slot_unref(itemSlot_);
        menu_.reset();
        if (bus_) sd_bus_close_unref(bus_);
        if (event_) sd_event_unref(event_);
        if (wakeFd_ >= 0) ::close(wakeFd_);
    }

    // Separate from the constructor so that start() can give up before there is a thread. Must
    // succeed before publish() or stop(), which write to the descriptor.
    bool prepare() {
        wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        return wakeFd_ >= 0;
    }

    // Main thread: what the item shows from now on.
    void publish(const std::vector<TrayPixmap>* icon, const std::string* toolTip, const TrayMenu* menu) {
        {
            // A null argument leaves that part as it was. Only the latest value is kept, not a
            // queue: two icons published before the thread wakes lead to one NewIcon, for the
            // second.
            std::lock_guard lock(mutex_);
            if (icon) {
                published_.icon = *icon;
                published_.iconChanged = true;
            }
            if (toolTip) {
                published_.toolTip = *toolTip;
                published_.toolTipChanged = true;
            }
            if (menu) {
                published_.menu = *menu;
                published_.menuChanged = true;
            }
        }
        // Outside the lock, so the woken thread does not run straight into a mutex still held
        // here.
        wake();
    }

    void stop() {
        // Set before the wake, because onWake() decides by this flag whether to leave or to take
        // new content.
        stopping_ = true;
        wake();
    }

    // The thread's whole life. It reports a lost bus when it could not connect or when the loop
    // ended without being asked; after stop() it ends in silence.
    void run() {
        std::string why;
        if (!connect(&why)) {
            reports_.busLost(why);
            return;
        }
        sd_event_loop(event_);
        // The loop ends when the main thread stops it, or when the connection
        // goes (sd-bus ends the loop it is attached to).
        if (!stopping_) reports_.busLost("the session bus went away");
    }

private:
    // The hand-over between the threads. The values stay here after they are taken, while the
    // flags are cleared, so each change is signalled once.
    struct Published {
        std::vector<TrayPixmap> icon;
        std::string toolTip;
        TrayMenu menu;
        bool iconChanged = false, toolTipChanged = false, menuChanged = false;
    };

    // An eventfd adds up what is written, so several wakes before the thread reads it become a
    // single onWake().
    void wake() {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = write(wakeFd_, &one, sizeof one);
    }

    // Sets everything up in one chain: each step runs only while r is not negative, so the first
    // failure skips the rest and is the one put in *why. What was already made is left for the
    // destructor to release.
    bool connect(std::string* why) {
        int r = sd_bus_open_user(&bus_);
        if (r < 0) {
            // Keeps the destructor from closing a connection that was never opened.
            bus_ = nullptr;
            *why = std::string("no session bus: ") + std::strerror(-r);
            return false;
        }
        // Before the object is put on the bus, so that a host's first read finds the real icon.
        // event_ is still null here, which tells takePublished() to send no signals.
        takePublished();
        // Process number and item number, as the protocol names items: process 4242 gives
        // "org.kde.StatusNotifierItem-4242-1". Kept in a member because each new watcher must be
        // told it again.
        name_ = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-1";
        r = sd_event_new(&event_);
        if (r >= 0) r = sd_bus_attach_event(bus_, event_, SD_EVENT_PRIORITY_NORMAL);
        if (r >= 0) r = sd_bus_set_exit_on_disconnect(bus_, 1);
        if (r >= 0) r = sd_event_add_io(event_, nullptr, wakeFd_, EPOLLIN, &Worker::onWake, this);
        if (r >= 0) r = sd_bus_add_object_vtable(bus_, &itemSlot_, kItemPath, kItemInterface, kItemVtable, this);
        if (r >= 0) r = menu_->attach(bus_);
        // Requests sent in this order are handled by the bus in this order:
        // the name is ours and the signals are heard before the watcher is asked.
        if (r >= 0) r = sd_bus_request_name_async(bus_, nullptr, name_.c_str(), 0, nullptr, nullptr);
        // The arg0 filter lets through only owner changes of the watcher's name, not those of
        // every program that joins or leaves the bus.
        if (r >= 0)
            r = sd_bus_add_match_async(bus_, nullptr,
                                       "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
                                       "interface='org.freedesktop.DBus',member='NameOwnerChanged',"
                                       "arg0='org.kde.StatusNotifierWatcher'",
                                       &Worker::onWatcherOwnerChanged, nullptr, this);
        for (const char* member : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
            if (r >= 0)
                r = sd_bus_match_signal_async(bus_, nullptr, kWatcherName, kWatcherPath, kWatcherInterface, member,
                                              &Worker::onHostsChanged, nullptr, this);
        if (r < 0) {
            *why = std::string("cannot set up the tray icon on the session bus: ") + std::strerror(-r);
            return false;
        }
        // Sent even when no watcher may be there. The error then reports that there is no tray,
        // and the match above brings a later watcher to notice.
        registerWithWatcher();
        return true;
    }

    // Bus thread: the latest of what the main thread published, and the
    // signals that tell a host to read it again.
    void takePublished() {
        Published now;
        {
            // The lock covers only the copy. Everything after it works on members of the bus
            // thread alone, so the property getters can read icon_ and toolTip_ without locking.
            std::lock_guard lock(mutex_);
            now = published_;
            published_.iconChanged = published_.toolTipChanged = published_.menuChanged = false;
        }
        icon_ = std::move(now.icon);
        toolTip_ = std::move(now.toolTip);
        menu_->setEntries(std::move(now.menu));
        if (!event_) return;  // not on the bus yet: the first reads will find them
        // The signals carry no data: the host answers them by reading IconPixmap or ToolTip again,
        // so the members must be set first.
        if (now.iconChanged) sd_bus_emit_signal(bus_, kItemPath, kItemInterface, "NewIcon", "");
        if (now.toolTipChanged) sd_bus_emit_signal(bus_, kItemPath, kItemInterface, "NewToolTip", "");
    }

    static int onWake(sd_event_source*, int fd, uint32_t, void* userdata) {
        auto* self = static_cast<Worker*>(userdata);
        uint64_t count = 0;
        // Without this read the descriptor would stay readable and the loop would call back
        // without end.
        [[maybe_unused]] const auto drained = read(fd, &count, sizeof count);
        // Stopping wins over new content: what was published just before the end is no longer
        // taken.
        if (self->stopping_) return sd_event_exit(self->event_, 0);
        self->takePublished();
        return 0;
    }

    // --- The watcher ---

    void registerWithWatcher() {
        // Releasing the slot cancels a call still waiting, so the answer of an earlier watcher
        // cannot be taken for the new one's. The unref returns null, which clears the member.
        registerCall_ = sd_bus_slot_unref(registerCall_);
        const int r = sd_bus_call_method_async(bus_, &registerCall_, kWatcherName, kWatcherPath, kWatcherInterface,
                                               "RegisterStatusNotifierItem", &Worker::onRegistered, this, "s",
                                               name_.c_str());
        // A request that could not even be sent is handled like a refusal.
        if (r < 0) setRegistered(false, std::string("cannot ask the tray's watcher: ") + std::strerror(-r));
    }

    // The watcher's answer. Being registered is only half of being visible, so success leads
    // straight to the question about a host.
    static int onRegistered(sd_bus_message* reply, void* userdata, sd_bus_error*) {
        auto* self = static_cast<Worker*>(userdata);
        self->registerCall_ = sd_bus_slot_unref(self->registerCall_);
        if (const sd_bus_error* error = sd_bus_message_get_error(reply)) {
            self->setRegistered(false, whyNotRegistered(*error));
            return 0;
        }
        self->setRegistered(true, {});
        self->askWhetherAHostIsRegistered();
        return 0;
    }

    // Turns the bus error into words for the log. An unknown service or a name without an owner is
    // the ordinary case of a desktop without a tray; the message of other errors is optional, so
    // the error's name stands in for it.
    static std::string whyNotRegistered(const sd_bus_error& error) {
        if (sd_bus_error_has_name(&error, SD_BUS_ERROR_SERVICE_UNKNOWN) ||
            sd_bus_error_has_name(&error, SD_BUS_ERROR_NAME_HAS_NO_OWNER))
            return "no tray on this desktop (nothing serves org.kde.StatusNotifierWatcher)";
        if (sd_bus_error_has_name(&error, SD_BUS_ERROR_NO_REPLY) || sd_bus_error_has_name(&error, SD_BUS_ERROR_TIMEOUT))
            return "the tray's watcher does not answer";
        return std::string("the tray's watcher refused the icon: ") + (error.message ? error.message : error.name);
    }

    void askWhetherAHostIsRegistered() {
        // Cancels a question still open, so that when hosts come and go quickly only the answer to
        // the latest question counts.
        hostQuery_ = sd_bus_slot_unref(hostQuery_);
        const int r = sd_bus_call_method_async(bus_, &hostQuery_, kWatcherName, kWatcherPath,
                                               "org.freedesktop.DBus.Properties", "Get", &Worker::onHostAnswer, this,
                                               "ss", kWatcherInterface, "IsStatusNotifierHostRegistered");
        // With no question sent no answer will come, so the host is taken as absent.
        if (r < 0) setHostRegistered(false);
    }

    static int onHostAnswer(sd_bus_message* reply, void* userdata, sd_bus_error*) {
        auto* self = static_cast<Worker*>(userdata);
        self->hostQuery_ = sd_bus_slot_unref(self->hostQuery_);
        int registered = 0;
        // A watcher that cannot say counts as having a host: it took the item.
        if (sd_bus_message_is_method_error(reply, nullptr) || sd_bus_message_read(reply, "v", "b", &registered) <= 0)
            registered = 1;
        self->setHostRegistered(registered != 0);
        return 0;
    }

    // NameOwnerChanged of the watcher's name: a new watcher (a panel that
    // started or restarted) takes the item again; none, and there is no host.
    static int onWatcherOwnerChanged(sd_bus_message* m, void* userdata, sd_bus_error*) {
        auto* self = static_cast<Worker*>(userdata);
        const char *name = nullptr, *oldOwner = nullptr, *newOwner = nullptr;
        // A message that does not hold three strings is ignored and leaves the state as it was.
        if (sd_bus_message_read(m, "sss", &name, &oldOwner, &newOwner) <= 0) return 0;
        // An empty new owner means that the name is free now, so the watcher has gone.
        if (newOwner && *newOwner) {
            // Cleared without a report: when one watcher replaces another directly, the presence
            // last told stands until the new one answers. Until then onHostsChanged() asks
            // nothing.
            self->registered_ = false;
            self->registerWithWatcher();
        } else {
            self->setRegistered(false, "the tray's watcher left the session bus");
        }
        return 0;
    }

    // The signal is only a cue: a host leaving does not mean that none is left, so the watcher is
    // asked again.
    static int onHostsChanged(sd_bus_message*, void* userdata, sd_bus_error*) {
        auto* self = static_cast<Worker*>(userdata);
        // Before registration there is no need to ask, as onRegistered() does it once the watcher
        // has taken the item.
        if (self->registered_) self->askWhetherAHostIsRegistered();
        return 0;
    }

    void setRegistered(bool registered, std::string why) {
        registered_ = registered;
        // The word about a host came from the watcher that is lost, so it goes with it and must be
        // asked for anew.
        if (!registered) hostRegistered_ = false;
        report(std::move(why));
    }

    void setHostRegistered(bool registered) {
        hostRegistered_ = registered;
        report(registered ? "" : "no tray host shows icons on this desktop");
    }

    void report(std::string why) {
        // The icon counts as shown only when the watcher has taken it and a host is there to draw
        // it.
        const bool present = registered_ && hostRegistered_;
        // Only changes are passed on. reported_ starts empty, which equals neither answer, so the
        // first result is always told.
        if (reported_ && *reported_ == present) return;
        reported_ = present;
        reports_.presence(present, std::move(why));
    }

    // --- The item's properties and methods ---

    static Worker& self(void* userdata) { return *static_cast<Worker*>(userdata); }

    // Writes an array of (width, height, bytes), one entry for each size of the icon. No pixmaps
    // still give a valid empty array, which getNoPixmap() and getToolTip() rely on. After a
    // failure the remaining steps are skipped and the error is returned to sd-bus.
    static int appendPixmaps(sd_bus_message* reply, const std::vector<TrayPixmap>& pixmaps) {
        int r = sd_bus_message_open_container(reply, 'a', "(iiay)");
        for (const TrayPixmap& p : pixmaps) {
            if (r >= 0) r = sd_bus_message_open_container(reply, 'r', "iiay");
            if (r >= 0) r = sd_bus_message_append(reply, "ii", int32_t(p.width), int32_t(p.height));
            if (r >= 0) r = sd_bus_message_append_array(reply, 'y', p.argb.data(), p.argb.size());
            if (r >= 0) r = sd_bus_message_close_container(reply);
        }
        if (r >= 0) r = sd_bus_message_close_container(reply);
        return r;
    }

    // Serves all the plain text properties, told apart by name. The names must match the table
    // below exactly: a text property added there without a case here reads as empty.
    static int getText(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply, void*,
                       sd_bus_error*) {
        const std::string name = property;
        const char* value = name == "Category" ? "Hardware"
                            : name == "Id"     ? kItemId
                            : name == "Title"  ? kItemTitle
                            : name == "Status" ? "Active"
                                               : "";  // the icon, overlay and attention names: pixmaps only
        return sd_bus_message_append(reply, "s", value);
    }

    static int getIconPixmap(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
                             sd_bus_error*) {
        // The getters run on the bus thread, the same one that replaces icon_, so the vector
        // cannot change while it is being written out.
        return appendPixmaps(reply, self(userdata).icon_);
    }

    static int getNoPixmap(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                           sd_bus_error*) {
        return appendPixmaps(reply, {});
    }

    static int getToolTip(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
                          sd_bus_error*) {
        // (icon name, icon pixmaps, title, description)
        int r = sd_bus_message_open_container(reply, 'r', "sa(iiay)ss");
        if (r >= 0) r = sd_bus_message_append(reply, "s", "");
        if (r >= 0) r = appendPixmaps(reply, {});
        // The fixed title comes first and the published text goes below it as the description.
        if (r >= 0) r = sd_bus_message_append(reply, "ss", kItemTitle, self(userdata).toolTip_.c_str());
        if (r >= 0) r = sd_bus_message_close_container(reply);
        return r;
    }

    static int getWindowId(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                           sd_bus_error*) {
        // Zero: no window is named to the host.
        return sd_bus_message_append(reply, "i", int32_t{0});
    }

    static int getItemIsMenu(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                             sd_bus_error*) {
        return sd_bus_message_append(reply, "b", 0);  // a click activates; the menu is for the other button
    }

    static int getMenu(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
        // Only the path is given; the menu itself is served by menu_, which connect() attached to
        // the same bus.
        return sd_bus_message_append(reply, "o", DbusMenu::kPath);
    }

    // Activate(x, y): the icon was clicked.
    static int activate(sd_bus_message* m, void* userdata, sd_bus_error*) {
        // The click's position is not used. The report only posts to the loop, so the host gets
        // its reply without waiting for the handler.
        self(userdata).reports_.activated();
        return sd_bus_reply_method_return(m, "");
    }

    // ContextMenu, SecondaryActivate, Scroll: the host shows the menu itself.
    static int ignore(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, ""); }

    static const sd_bus_vtable kItemVtable[];

    Reports reports_;
    std::unique_ptr<DbusMenu> menu_;
    // Set by the main thread and read by the bus thread without the mutex, hence atomic.
    std::atomic<bool> stopping_{false};
    int wakeFd_ = -1;

    std::mutex mutex_;
    Published published_;  // guarded by mutex_

    // The bus thread's alone.
    sd_bus* bus_ = nullptr;
    // Also the mark that connect() is past its first content: while null, takePublished() sends no
    // signals.
    sd_event* event_ = nullptr;
    std::string name_;
    sd_bus_slot* itemSlot_ = nullptr;
    sd_bus_slot* registerCall_ = nullptr;  // a RegisterStatusNotifierItem awaiting its answer
    sd_bus_slot* hostQuery_ = nullptr;     // an IsStatusNotifierHostRegistered awaiting its answer
    bool registered_ = false;              // the watcher took the item
    bool hostRegistered_ = false;          // and says a host shows items
    // Empty until the first report, which is different from having reported false.
    std::optional<bool> reported_;         // the presence last reported
    std::vector<TrayPixmap> icon_;
    std::string toolTip_;
};

// Binds the names on the bus to the callbacks. The offsets are 0, so each callback gets the Worker
// itself as userdata. Properties marked constant may be cached by a client; IconPixmap and ToolTip
// are not marked, because they change while the item is on the bus and are announced by NewIcon
// and NewToolTip. A property that becomes changeable must lose the mark.
const sd_bus_vtable StatusNotifierItem::Worker::kItemVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Category", "s", &Worker::getText, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Id", "s", &Worker::getText, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Title", "s", &Worker::getText, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Status", "s", &Worker::getText, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("WindowId", "i", &Worker::getWindowId, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("IconName", "s", &Worker::getText, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("IconPixmap", "a(iiay)", &Worker::getIconPixmap, 0, 0),
    SD_BUS_PROPERTY("OverlayIconName", "s", &Worker::getText, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("OverlayIconPixmap", "a(iiay)", &Worker::getNoPixmap, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("AttentionIconName", "s", &Worker::getText, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("AttentionIconPixmap", "a(iiay)", &Worker::getNoPixmap, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("AttentionMovieName", "s", &Worker::getText, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("ToolTip", "(sa(iiay)ss)", &Worker::getToolTip, 0, 0),
    SD_BUS_PROPERTY("ItemIsMenu", "b", &Worker::getItemIsMenu, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Menu", "o", &Worker::getMenu, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_METHOD("Activate", "ii", "", &Worker::activate, 0),
    SD_BUS_METHOD("SecondaryActivate", "ii", "", &Worker::ignore, 0),
    SD_BUS_METHOD("ContextMenu", "ii", "", &Worker::ignore, 0),
    SD_BUS_METHOD("Scroll", "is", "", &Worker::ignore, 0),
    SD_BUS_SIGNAL("NewTitle", "", 0),
    SD_BUS_SIGNAL("NewIcon", "", 0),
    SD_BUS_SIGNAL("NewAttentionIcon", "", 0),
    SD_BUS_SIGNAL("NewOverlayIcon", "", 0),
    SD_BUS_SIGNAL("NewToolTip", "", 0),
    SD_BUS_SIGNAL("NewStatus", "s", 0),
    SD_BUS_VTABLE_END};

// On the bus no host is assumed until one is reported; only trace mode can start with one present.
StatusNotifierItem::StatusNotifierItem(RunLoop& loop, Mode mode, bool hostPresentWhenTraced)
    : link_(loop), mode_(mode), hostPresent_(mode == Mode::TraceOnly && hostPresentWhenTraced) {}

// A joinable thread means that start() got to its end, so worker_ is set. Joining first ensures
// that no report is made while the members are torn down.
StatusNotifierItem::~StatusNotifierItem() {
    if (thread_.joinable()) {
        worker_->stop();
        thread_.join();
    }
}

void StatusNotifierItem::setIcon(std::vector<TrayPixmap> pixmaps, const std::string& traceText) {
    trace::emit("tray icon " + traceText);
    // Publishing copies the pixmaps and must come before the move below, which empties them. The
    // copy in icon_ is what start() publishes, so an icon set before the start is not lost.
    if (worker_) worker_->publish(&pixmaps, nullptr, nullptr);
    icon_ = std::move(pixmaps);
}

void StatusNotifierItem::setToolTip(const std::string& text) {
    trace::emit("tray tooltip " + text);
    if (worker_) worker_->publish(nullptr, &text, nullptr);
    toolTip_ = text;
}

void StatusNotifierItem::setMenu(TrayMenu menu) {
    if (worker_) worker_->publish(nullptr, nullptr, &menu);
    // Kept here as well: start() publishes it, and chooseMenuEntry() searches it.
    menu_ = std::move(menu);
}

void StatusNotifierItem::start() {
    // Does nothing in trace mode or when a Worker already exists.
    if (mode_ != Mode::Bus || worker_) return;
    Worker::Reports reports;
    // Each report hops to the loop, and handlers_ is looked at only there, inside the posted task,
    // so the bus thread never touches it.
    reports.activated = [this] { link_.post([this] { if (handlers_.activated) handlers_.activated(); }); };
    reports.chosen = [this](size_t index) {
        link_.post([this, index] { if (handlers_.menuEntryChosen) handlers_.menuEntryChosen(index); });
    };
    reports.presence = [this](bool present, std::string why) {
        link_.post([this, present, why = std::move(why)] { hostPresenceChanged(present, why); });
    };
    reports.busLost = [this](std::string why) {
        link_.post([this, why = std::move(why)] {
            // The icon is reported as gone first, so hostChanged(false), if it applies, comes
            // before busLost.
            hostPresenceChanged(false, why);
            if (handlers_.busLost) handlers_.busLost();
        });
    };
    auto worker = std::make_unique<Worker>(std::move(reports));
    if (!worker->prepare()) {
        consoleLog(std::string("tray: no icon: ") + std::strerror(errno));
        return;
    }
    // Before the thread starts, so that connect() finds the content set so far.
    worker->publish(&icon_, &toolTip_, &menu_);
    try {
        // The thread holds a plain pointer; handing the Worker to worker_ below does not change
        // its address.
        thread_ = std::thread(&Worker::run, worker.get());
    } catch (const std::system_error& e) {
        consoleLog(std::string("tray: no icon: cannot start the bus thread: ") + e.what());
        return;
    }
    // Only now, so that worker_ being set means a thread was started; after a failure above,
    // start() can be called again.
    worker_ = std::move(worker);
}

void StatusNotifierItem::hostPresenceChanged(bool present, const std::string& why) {
    // Logs the first reason only: a tray that comes and goes does not fill the log.
    if (!present && !why.empty() && !saidWhyNoIcon_) {
        saidWhyNoIcon_ = true;
        consoleLog("tray: no icon: " + why);
    }
    // The handler hears only of changes. On the bus hostPresent_ starts false, so a first report
    // of no host may be logged but does not call it.
    if (present == hostPresent_) return;
    hostPresent_ = present;
    if (handlers_.hostChanged) handlers_.hostChanged(present);
}

// Does what a click on the icon does, without needing a bus. Posted like the real one, so the
// handler runs from the loop and not inside this call.
void StatusNotifierItem::activate() {
    link_.post([this] { if (handlers_.activated) handlers_.activated(); });
}

// Chooses an entry by its label as if the user had clicked it. The index counts separators too: in
// Open, separator, Quit, the label "Quit" gives 2. Of entries with the same label the first is
// taken.
bool StatusNotifierItem::chooseMenuEntry(const std::string& label) {
    for (size_t i = 0; i < menu_.size(); ++i)
        if (menu_[i].kind != TrayMenuEntry::Kind::Separator && menu_[i].label == label) {
            link_.post([this, i] { if (handlers_.menuEntryChosen) handlers_.menuEntryChosen(i); });
            return true;
        }
    // No such entry: nothing was posted.
    return false;
}

}  // namespace zvp
