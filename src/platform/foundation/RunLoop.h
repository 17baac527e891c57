// The main thread's event loop: posted tasks, timers, deadline sources (the
// animator) and a wait for input, with no polling. The loop is made in main
// and passed down; there is no global loop.
//
// Thread contract: everything here runs on the thread that calls run() or
// advanceBy(), except post() and quit(), which any thread may call. They
// wake the waiter under the same lock setWaiter() takes: once setWaiter()
// has replaced a waiter, no thread is inside or about to enter its wake(),
// so its owner may go.
#pragma once

#include "platform/foundation/Clock.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace zvp {

class Timer;

class RunLoop {
public:
    // What the loop blocks on between deadlines. The default waits on a
    // condition variable; the window replaces it with SDL's event wait and
    // handles input inside wait().
    class EventWaiter {
    public:
        virtual ~EventWaiter() = default;
        // Blocks until an event, a wake() or the timeout; a negative timeout
        // waits without limit. Runs on the loop's thread.
        virtual void wait(double timeoutSeconds) = 0;
        // Ends a wait early. Thread-safe; called with the loop's post lock
        // held, so it must not call back into the loop.
        virtual void wake() = 0;
    };

    // Anything with deadlines of its own, such as running animations. The
    // loop sleeps until the earliest deadline and then calls service().
    class DeadlineSource {
    public:
        virtual ~DeadlineSource() = default;
        virtual std::optional<double> nextDeadline() const = 0;  // monotonic seconds
        virtual void service(double now) = 0;
    };

    explicit RunLoop(Clock& clock);
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    Clock& clock() const { return clock_; }

    // Queues a task for the loop's thread. Thread-safe.
    void post(std::function<void()> task);

    // Replaces the waiter (nullptr restores the default). Not owned. Loop
    // thread; after it returns the old waiter is never woken again.
    void setWaiter(EventWaiter* waiter);
    void addSource(DeadlineSource* source);
    void removeSource(DeadlineSource* source);
    // Runs after the due work of every loop turn, before the loop sleeps:
    // the window draws here when something changed.
    void setIdleHook(std::function<void()> hook) { idleHook_ = std::move(hook); }

    // Runs until quit(). With a real clock only.
    void run();
    // Asks run() to return after the current turn. Thread-safe.
    void quit();
    bool quitRequested() const;

    // Runs posted tasks and all work due now, without waiting.
    void runPending();
    // Virtual clock only: moves time forward by seconds, firing every timer
    // and deadline on the way in time order (a repeating timer as many times
    // as the interval fits), with posted tasks run between them.
    void advanceBy(double seconds);

    // Earliest timer or source deadline, if any.
    std::optional<double> nextDeadline() const;

private:
    friend class Timer;
    void schedule(const std::shared_ptr<Timer>& timer);
    void unschedule(const Timer* timer);
    bool runPostedTasks();
    // Fires the earliest due timer or source; false when nothing is due.
    bool fireOneDue();

    class DefaultWaiter final : public EventWaiter {
    public:
        void wait(double timeoutSeconds) override;
        void wake() override;

    private:
        std::mutex mutex_;
        std::condition_variable cv_;
        bool woken_ = false;
    };

    Clock& clock_;
    DefaultWaiter defaultWaiter_;
    EventWaiter* waiter_ = &defaultWaiter_;

    mutable std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    bool quit_ = false;
    std::thread::id turnThread_;  // run()'s thread while it is in a turn, not waiting

    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<DeadlineSource*> sources_;
    std::function<void()> idleHook_;
    uint64_t nextTimerSequence_ = 0;
};

}  // namespace zvp
