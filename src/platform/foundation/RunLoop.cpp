#include "platform/foundation/RunLoop.h"

#include "platform/foundation/Timer.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <thread>

namespace zvp {

RunLoop::RunLoop(Clock& clock) : clock_(clock) {}

RunLoop::~RunLoop() {
    // Timers hold a reference to the loop; mark them dead so a handle kept
    // elsewhere cannot reach back into a destroyed loop.
    for (auto& timer : timers_) timer->valid_ = false;
}

void RunLoop::post(std::function<void()> task) {
    // The waiter is woken under the lock that setWaiter() takes, so it cannot
    // be replaced, and its owner go, between reading it and waking it.
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(task));
    // A task the loop posts to itself during a turn runs before it sleeps:
    // waking the wait would only bring an empty turn after it.
    if (std::this_thread::get_id() != turnThread_) waiter_->wake();
}

void RunLoop::setWaiter(EventWaiter* waiter) {
    std::lock_guard lock(postMutex_);
    waiter_ = waiter ? waiter : &defaultWaiter_;
}

void RunLoop::addSource(DeadlineSource* source) { sources_.push_back(source); }

void RunLoop::removeSource(DeadlineSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void RunLoop::quit() {
    std::lock_guard lock(postMutex_);
    quit_ = true;
    waiter_->wake();
}

bool RunLoop::quitRequested() const {
    std::lock_guard lock(postMutex_);
    return quit_;
}

void RunLoop::schedule(const std::shared_ptr<Timer>& timer) {
    // Breaks ties in fireOneDue(): timers due at the same instant fire in the order they were
    // scheduled.
    timer->sequence_ = nextTimerSequence_++;
    timers_.push_back(timer);
}

void RunLoop::unschedule(const Timer* timer) {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [timer](const auto& t) { return t.get() == timer; }),
                  timers_.end());
}

bool RunLoop::runPostedTasks() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(postMutex_);
        // Swapping lets tasks run without the lock, so a task may call post(); what it posts waits
        // for the next batch.
        tasks.swap(posted_);
    }
    for (auto& task : tasks) task();
    return !tasks.empty();
}

std::optional<double> RunLoop::nextDeadline() const {
    std::optional<double> earliest;
    for (const auto& timer : timers_)
        if (const double t = timer->nextRunTime(); !earliest || t < *earliest) earliest = t;
    for (const DeadlineSource* source : sources_)
        if (auto d = source->nextDeadline(); d && (!earliest || *d < *earliest)) earliest = d;
    return earliest;
}

bool RunLoop::fireOneDue() {
    const double now = clock_.monotonicSeconds();
    // Firings without work that came by now pass by, as their owners said
    // before whatever ran since could change their answer.
    for (const auto& timer : timers_) timer->passOverIdleFirings(now);
    std::shared_ptr<Timer> due;
    double dueTime = 0;
    for (const auto& timer : timers_) {
        const double t = timer->nextRunTime();
        if (t > now) continue;
        if (!due || t < dueTime || (t == dueTime && timer->sequence_ < due->sequence_)) {
            due = timer;
            dueTime = t;
        }
    }
    DeadlineSource* dueSource = nullptr;
    double sourceDeadline = 0;
    for (DeadlineSource* source : sources_) {
        auto d = source->nextDeadline();
        if (d && *d <= now && (!dueSource || *d < sourceDeadline)) {
            dueSource = source;
            sourceDeadline = *d;
        }
    }
    if (dueSource && (!due || sourceDeadline < dueTime)) {
        dueSource->service(now);
        return true;
    }
    if (due) {
        due->fire();
        return true;
    }
    return false;
}

void RunLoop::runPending() {
    // Bounded so that a timer rescheduling itself at "now" cannot spin forever.
    for (int guard = 0; guard < 10000; ++guard) {
        bool worked = runPostedTasks();
        // fireOneDue() stands first so that it is called even when tasks ran; the other order
        // would short-circuit past it.
        worked = fireOneDue() || worked;
        if (!worked) break;
    }
    if (idleHook_) idleHook_();
}

void RunLoop::advanceBy(double seconds) {
    auto* clock = dynamic_cast<VirtualClock*>(&clock_);
    assert(clock && "advanceBy needs a virtual clock");
    const double target = clock->monotonicSeconds() + std::max(0.0, seconds);
    for (;;) {
        runPending();
        auto next = nextDeadline();
        // A deadline exactly at the target still fires. With a 1 s repeating timer set at 0,
        // advanceBy(2.5) stops at 1 and 2, then leaves the clock at 2.5.
        if (!next || *next > target) break;
        clock->advanceTo(*next);
    }
    clock->advanceTo(target);
    runPending();
}

void RunLoop::run() {
    {
        std::lock_guard lock(postMutex_);
        turnThread_ = std::this_thread::get_id();
    }
    while (!quitRequested()) {
        runPending();
        if (quitRequested()) break;
        double timeout = -1;
        if (auto next = nextDeadline()) timeout = std::max(0.0, *next - clock_.monotonicSeconds());
        {
            std::lock_guard lock(postMutex_);
            if (!posted_.empty()) timeout = 0;
            turnThread_ = {};
        }
        waiter_->wait(timeout);
        std::lock_guard lock(postMutex_);
        turnThread_ = std::this_thread::get_id();
    }
    std::lock_guard lock(postMutex_);
    turnThread_ = {};
}

void RunLoop::DefaultWaiter::wait(double timeoutSeconds) {
    std::unique_lock lock(mutex_);
    if (timeoutSeconds < 0) {
        cv_.wait(lock, [this] { return woken_; });
    } else {
        // A far deadline is waited for a day at a time: converting a longer
        // span to the clock's nanoseconds could overflow. The loop waits again.
        constexpr double kLongestWait = 24 * 3600;
        cv_.wait_for(lock, std::chrono::duration<double>(std::min(timeoutSeconds, kLongestWait)),
                     [this] { return woken_; });
    }
    // Cleared only after waiting: a wake() that came before wait() makes it return at once, and
    // several wakes count as one.
    woken_ = false;
}

void RunLoop::DefaultWaiter::wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    cv_.notify_one();
}

}  // namespace zvp
