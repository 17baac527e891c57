// Named notifications with observers. Posting is thread-safe; delivery
// always happens on the main run loop, one notification at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace zvp {

class RunLoop;

struct Notification {
    std::string name;
    const void* object = nullptr;  // the sender, if any
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;
    using ObserverId = uint64_t;

    explicit NotificationCenter(RunLoop& mainLoop) : loop_(mainLoop) {}

    // Observes every notification of that name from any sender.
    ObserverId addObserver(std::string name, Handler handler);
    void removeObserver(ObserverId id);

    // Queues the notification for delivery on the main run loop. Thread-safe.
    void post(std::string name, const void* object = nullptr);

private:
    void deliver(const Notification& notification);

    struct Observer {
        ObserverId id;
        std::string name;
        Handler handler;
    };

    RunLoop& loop_;
    std::mutex mutex_;
    std::vector<Observer> observers_;
    ObserverId nextId_ = 1;
};

}  // namespace zvp
