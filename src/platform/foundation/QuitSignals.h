// SIGTERM and SIGINT quit the program as Escape does: the run loop's run()
// returns at once, however long the loop meant to sleep, and the program
// ends cleanly (settings written, exit status 0). Traced as "quit SIGTERM".
//
// A signal handler may safely do little more than write: the handler writes
// the signal's number to a pipe, and a thread of its own, asleep on the pipe,
// asks the loop to quit, which wakes whatever the loop waits on (the
// window's poll, SDL's event wait, a condition variable). Any thread may
// take the signal. SDL is told to install no handlers of its own (the
// window's SDL_HINT_NO_SIGNAL_HANDLERS), so these may come at any time.
//
// A signal already ignored when it is made stays ignored.
//
// One at a time per process. Main thread; the loop must outlive it.
#pragma once

#include <signal.h>

#include <thread>

namespace zvp {

class RunLoop;

class QuitSignals {
public:
    explicit QuitSignals(RunLoop& loop);
    ~QuitSignals();  // the handlers from before come back
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    static constexpr int kSignals[] = {SIGTERM, SIGINT};

    int pipe_[2] = {-1, -1};  // read end, write end
    struct sigaction previous_[2] {};
    std::thread listener_;
};

}  // namespace zvp
