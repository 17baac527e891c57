// logind's word that the machine is about to sleep: PrepareForSleep(true)
// from org.freedesktop.login1.Manager on the system bus, for work that must
// reach the disk before a suspend. A thread of its own follows the signal on
// a connection of its own and holds a "delay" lock on sleep (logind's
// Inhibit), so that logind waits for that work, at most its own limit of a
// few seconds: the lock goes once the handler has run on the loop, and is
// taken again when the machine has woken (PrepareForSleep(false)). Without
// a system bus or logind it says so once and nothing comes.
//
// Each "about to sleep" is traced: "sleep prepare". A headless run never
// starts the watch: its script says when the machine would sleep
// (prepareForSleep).
//
// Thread contract: made, started, told and destroyed on the loop's thread,
// where the handler runs; the loop outlives it.
#pragma once

#include <functional>
#include <memory>
#include <thread>

namespace zvp {

class LoopLink;
class RunLoop;

class SleepWatcher {
public:
    explicit SleepWatcher(RunLoop& loop);
    // Stops the watch and waits for its thread.
    ~SleepWatcher();
    SleepWatcher(const SleepWatcher&) = delete;
    SleepWatcher& operator=(const SleepWatcher&) = delete;

    // What runs before the machine sleeps.
    void setHandler(std::function<void()> beforeSleep) { beforeSleep_ = std::move(beforeSleep); }
    // Starts following logind on the system bus (once the window is open:
    // it starts a thread). A second call does nothing.
    void start();
    // The machine is about to sleep: traces it and runs the handler.
    void prepareForSleep();

private:
    struct Watch;  // the thread's bus connection and delay lock

    std::function<void()> beforeSleep_;
    std::unique_ptr<LoopLink> link_;  // what the thread posts through
    std::unique_ptr<Watch> watch_;
    std::thread thread_;
};

}  // namespace zvp
