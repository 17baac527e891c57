// Carries work from a service's own thread back to the main loop, and makes
// sure that a task still queued when the service is destroyed does nothing.
//
// Thread contract: post() from any thread. Construction, destruction and the
// posted tasks run on the main thread, so the liveness flag needs no lock.
// The owner joins its threads before the link goes.
#pragma once

#include "platform/foundation/RunLoop.h"

#include <functional>
#include <memory>

namespace zvp {

class LoopLink {
public:
    explicit LoopLink(RunLoop& loop) : loop_(loop), alive_(std::make_shared<bool>(true)) {}
    ~LoopLink() { *alive_ = false; }
    LoopLink(const LoopLink&) = delete;
    LoopLink& operator=(const LoopLink&) = delete;

    RunLoop& loop() const { return loop_; }

    // Runs task on the main thread unless the owner has gone by then.
    void post(std::function<void()> task) const {
        loop_.post([alive = alive_, task = std::move(task)] {
            if (*alive) task();
        });
    }

private:
    RunLoop& loop_;
    std::shared_ptr<bool> alive_;  // read and cleared on the main thread only
};

}  // namespace zvp
