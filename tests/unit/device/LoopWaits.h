// Waiting in a test for what a background thread (a battery source's, a bus
// client's) posts to the loop, with a guard of some seconds against a hang,
// never a bound the test measures.
#pragma once

#include "platform/foundation/RunLoop.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace zvp::testing {

// Runs the loop until done() holds, for answers that a client of the bus or
// a watcher posts from a thread of its own.
template <typename Done>
void runLoopUntil(RunLoop& loop, Done done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
        loop.runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Counts the tasks posted to a loop, so that a test can wait until a
// background thread has posted without running what it posted: the loop's
// waiter is woken once for every post.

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

    // Waits until more than `seen` tasks have been posted (or the guard ends).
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
