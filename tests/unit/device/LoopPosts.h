// Counts the tasks posted to a loop, so that a test can wait until a source's
// background thread has posted a reading without running what it posted: the
// loop's waiter is woken once for every post.
#pragma once

#include "platform/foundation/RunLoop.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace zvp::testing {

class LoopPosts final : public RunLoop::EventWaiter {
public:
    explicit LoopPosts(RunLoop& loop) : loop_(loop) { loop_.setWaiter(this); }
    ~LoopPosts() override { loop_.setWaiter(nullptr); }
    LoopPosts(const LoopPosts&) = delete;
    LoopPosts& operator=(const LoopPosts&) = delete;

    int count() const {
        std::lock_guard lock(mutex_);
        return posts_;
    }

    // Waits until more than `seen` tasks have been posted. Gives up after a
    // few seconds: a guard against a hang, never a bound the test measures.
    bool waitBeyond(int seen) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, std::chrono::seconds(10), [&] { return posts_ > seen; });
    }

    void wait(double timeoutSeconds) override {
        std::unique_lock lock(mutex_);
        const int seen = posts_;
        auto woken = [&] { return posts_ > seen; };
        if (timeoutSeconds < 0)
            cv_.wait(lock, woken);
        else
            cv_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), woken);
    }

    void wake() override {
        {
            std::lock_guard lock(mutex_);
            ++posts_;
        }
        cv_.notify_all();
    }

private:
    RunLoop& loop_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    int posts_ = 0;  // guarded
};

}  // namespace zvp::testing
