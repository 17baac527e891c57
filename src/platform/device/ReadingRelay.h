// Carries samples from a source's background thread to the main loop, and
// makes sure none arrives after the source has stopped.
#pragma once

#include "platform/device/BatterySource.h"
#include "platform/foundation/RunLoop.h"

#include <functional>
#include <memory>

namespace zvp {

class ReadingRelay {
    // Only the main thread reads or writes deliver; other threads merely copy
    // the shared pointer.
    struct Link {
        std::function<void(const BatterySample&)> deliver;
    };

public:
    // What a background thread keeps: a copy may post from any thread.
    class Poster {
    public:
        void post(BatterySample sample) const {
            if (!loop_) return;
            loop_->post([link = link_, sample = std::move(sample)] {
                if (link->deliver) link->deliver(sample);
            });
        }

    private:
        friend class ReadingRelay;
        RunLoop* loop_ = nullptr;
        std::shared_ptr<Link> link_;
    };

    ReadingRelay() = default;
    ReadingRelay(const ReadingRelay&) = delete;
    ReadingRelay& operator=(const ReadingRelay&) = delete;
    ~ReadingRelay() { close(); }

    // Main thread. deliver runs on the main thread for every posted sample
    // until close().
    Poster open(RunLoop& loop, std::function<void(const BatterySample&)> deliver) {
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

}  // namespace zvp
