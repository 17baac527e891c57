// Carries what a source's background thread reads (its samples, a history)
// to the main loop, and makes sure none arrives after the source has stopped.
#pragma once

#include "platform/device/BatterySource.h"
#include "platform/foundation/RunLoop.h"

#include <functional>
#include <memory>

namespace zvp {

template <typename Value>
class LoopRelay {
    // Only the main thread reads or writes deliver; other threads merely copy
    // the shared pointer.
    struct Link {
        std::function<void(const Value&)> deliver;
    };

public:
    // What a background thread keeps: a copy may post from any thread.
    class Poster {
    public:
        void post(Value value) const {
            if (!loop_) return;
            loop_->post([link = link_, value = std::move(value)] {
                if (link->deliver) link->deliver(value);
            });
        }

    private:
        friend class LoopRelay;
        RunLoop* loop_ = nullptr;
        std::shared_ptr<Link> link_;
    };

    LoopRelay() = default;
    LoopRelay(const LoopRelay&) = delete;
    LoopRelay& operator=(const LoopRelay&) = delete;
    ~LoopRelay() { close(); }

    // Main thread. deliver runs on the main thread for every posted value
    // until close().
    Poster open(RunLoop& loop, std::function<void(const Value&)> deliver) {
        close();
        link_ = std::make_shared<Link>();
        link_->deliver = std::move(deliver);
        Poster poster;
        poster.loop_ = &loop;
        poster.link_ = link_;
        return poster;
    }

    // Main thread. Tasks still queued on the loop find the link empty; the
    // link itself lives on in them, so they never touch the source.
    void close() {
        if (link_) link_->deliver = nullptr;
        link_.reset();
    }

private:
    std::shared_ptr<Link> link_;
};

using ReadingRelay = LoopRelay<BatterySample>;

}  // namespace zvp
