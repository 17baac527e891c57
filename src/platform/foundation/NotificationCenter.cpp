/*
 * Keeps a mutex-guarded list of observers and turns each post into a task on the run loop, which
 * looks up the matching handlers only when it runs. An observer added after the post but before
 * delivery is therefore still called.
 */
#include "platform/foundation/NotificationCenter.h"

#include "platform/foundation/RunLoop.h"

#include <algorithm>

namespace zvp {

NotificationCenter::ObserverId NotificationCenter::addObserver(std::string name, Handler handler) {
    std::lock_guard lock(mutex_);
    ObserverId id = nextId_++;
    observers_.push_back({id, std::move(name), std::move(handler)});
    return id;
}

void NotificationCenter::removeObserver(ObserverId id) {
    std::lock_guard lock(mutex_);
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [id](const Observer& o) { return o.id == id; }),
                     observers_.end());
}

void NotificationCenter::post(std::string name, const void* object) {
    // The task keeps the bare sender pointer and this, so the center must outlive it.
    loop_.post([this, n = Notification{std::move(name), object}] { deliver(n); });
}

void NotificationCenter::deliver(const Notification& notification) {
    // Handlers may add or remove observers: call a snapshot, outside the lock.
    std::vector<Handler> handlers;
    {
        std::lock_guard lock(mutex_);
        for (const Observer& o : observers_)
            if (o.name == notification.name) handlers.push_back(o.handler);
    }
    // A handler removed by an earlier one in this pass still runs.
    for (auto& handler : handlers) handler(notification);
}

}  // namespace zvp
