#include "platform/services/SessionBusThread.h"

#include "platform/foundation/Log.h"

#include <systemd/sd-bus.h>
#include <systemd/sd-event.h>

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <ctime>
#include <deque>
#include <mutex>
#include <system_error>

namespace zvp {

// The bus thread and its state. The main thread only queues work and sets
// stopping; everything else belongs to the thread. Once the thread has
// ended (gone), queue() takes nothing more: work then goes to a new thread.
class SessionBusThread::Connection {
public:
    Connection(Client& client, double finalWaitSeconds) : client_(client), finalWaitSeconds_(finalWaitSeconds) {}

    ~Connection() {
        if (bus_) sd_bus_flush_close_unref(bus_);
        if (wakeFd_ >= 0) ::close(wakeFd_);
    }

    bool prepare() {
        wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        return wakeFd_ >= 0;
    }

    // Main thread. False when the thread has ended or is ending.
    bool queue(Work work) {
        {
            std::lock_guard lock(mutex_);
            if (gone_) return false;
            work_.push_back(std::move(work));
        }
        wake();
        return true;
    }

    void stop() {
        stopping_ = true;
        wake();
    }

    void run() {
        sd_event* event = nullptr;
        // The post source runs after every other event (work, a reply, a
        // signal, a time-out): the one place that asks whether to end.
        const bool ready = sd_bus_open_user(&bus_) >= 0 && client_.connected(bus_) && sd_event_new(&event) >= 0 &&
                           sd_bus_attach_event(bus_, event, SD_EVENT_PRIORITY_NORMAL) >= 0 &&
                           sd_event_add_io(event, nullptr, wakeFd_, EPOLLIN, &Connection::onWake, this) >= 0 &&
                           sd_event_add_post(event, nullptr, &Connection::afterEvent, this) >= 0;
        if (ready) {
            event_ = event;
            sd_event_loop(event);
        }
        if (event) sd_event_unref(event);
        std::lock_guard lock(mutex_);
        gone_ = true;
        work_.clear();
    }

private:
    void wake() {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = write(wakeFd_, &one, sizeof one);
    }

    // New work, or the end.
    static int onWake(sd_event_source*, int fd, uint32_t, void* userdata) {
        auto* self = static_cast<Connection*>(userdata);
        uint64_t count = 0;
        [[maybe_unused]] const auto drained = read(fd, &count, sizeof count);
        if (self->leaving_) return 0;
        if (self->stopping_) {
            self->leaving_ = true;
            // The answers to the last calls are awaited this long at the most.
            sd_event_add_time_relative(self->event_, nullptr, CLOCK_MONOTONIC,
                                       uint64_t(self->finalWaitSeconds_ * 1'000'000), 0, &Connection::onFinalWaitOver,
                                       self);
            self->client_.leave();
            return 0;
        }
        for (;;) {
            Work next;
            {
                std::lock_guard lock(self->mutex_);
                if (self->work_.empty()) break;
                next = std::move(self->work_.front());
                self->work_.pop_front();
            }
            next(self->bus_);
        }
        return 0;
    }

    static int onFinalWaitOver(sd_event_source*, uint64_t, void* userdata) {
        return sd_event_exit(static_cast<Connection*>(userdata)->event_, 0);
    }

    // The client idle: the thread ends, unless work came meanwhile (checked
    // under the lock that queue() takes, so that no work is left behind).
    // On the way out, idle is the end.
    static int afterEvent(sd_event_source*, void* userdata) {
        auto* self = static_cast<Connection*>(userdata);
        if (!self->client_.idle()) return 0;
        if (!self->leaving_) {
            std::lock_guard lock(self->mutex_);
            if (!self->work_.empty()) return 0;
            self->gone_ = true;
        }
        return sd_event_exit(self->event_, 0);
    }

    Client& client_;
    const double finalWaitSeconds_;
    sd_bus* bus_ = nullptr;
    int wakeFd_ = -1;
    std::atomic<bool> stopping_{false};

    std::mutex mutex_;
    std::deque<Work> work_;  // guarded by mutex_
    bool gone_ = false;      // guarded by mutex_: the thread has ended, or is ending

    // The bus thread's alone.
    sd_event* event_ = nullptr;
    bool leaving_ = false;  // stop() was seen: closing up
};

SessionBusThread::SessionBusThread(Client& client, double finalWaitSeconds)
    : client_(client), finalWaitSeconds_(finalWaitSeconds) {}

SessionBusThread::~SessionBusThread() {
    if (thread_.joinable()) {
        connection_->stop();
        thread_.join();
    }
}

void SessionBusThread::start() {
    // A thread that ended by itself is gone, or about to be: nothing of it is left to wait for.
    if (thread_.joinable()) thread_.join();
    connection_.reset();
    auto connection = std::make_unique<Connection>(client_, finalWaitSeconds_);
    if (!connection->prepare()) return;
    try {
        thread_ = std::thread(&Connection::run, connection.get());
    } catch (const std::system_error& e) {
        consoleLog(std::string("session bus: cannot start a thread: ") + e.what());
        return;
    }
    connection_ = std::move(connection);
}

void SessionBusThread::send(Work work) {
    if (connection_ && connection_->queue(work)) return;
    start();
    if (connection_) connection_->queue(std::move(work));
}

bool SessionBusThread::sendIfRunning(Work work) { return connection_ && connection_->queue(std::move(work)); }

}  // namespace zvp
