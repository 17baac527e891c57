// One window per home. Two windows on one home would both sound every alarm
// and race on the settings store, so a window takes a lock on a file in the
// home ("instance.lock", a POSIX record lock held for the life of the
// process and dropped by the kernel when it ends, however it ends).
//
// A second start finds the lock taken, learns from the kernel which process
// holds it, and asks that process to bring its window to the front with a
// SIGUSR1 -- only after checking that the process runs this same program.
// The lock file is never opened through a symbolic link.
// The holder waits for that signal on a thread of its own that sleeps in
// sigwaitinfo(), so the request costs no wake-up while none comes; the
// thread hands it to the main loop. SIGUSR1 is blocked from acquire() on, so
// that no other thread (all are created later) takes it.
//
// Main thread.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace zvp {

class RunLoop;

class InstanceLock {
public:
    enum class Status {
        Acquired,       // this process holds the lock
        HeldElsewhere,  // another process does: holder()
        Unavailable,    // no lock could be taken (problem()); the start goes on without one
    };

    static std::unique_ptr<InstanceLock> acquire(const std::filesystem::path& home);
    ~InstanceLock();  // stops listening; the lock goes with the process
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Status status() const { return status_; }
    pid_t holder() const { return holder_; }
    const std::string& problem() const { return problem_; }
    const std::filesystem::path& file() const { return file_; }

    // HeldElsewhere: the holder for a message, "process 1234 (name)" with
    // the command name /proc gives, where it gives one.
    std::string holderName() const;
    // HeldElsewhere: whether the holder runs this same program file. False
    // with the reason in *why when it runs another or that cannot be told.
    bool holderRunsThisProgram(std::string* why) const;
    // HeldElsewhere: asks the holder, when it runs this program, to bring
    // its window to the front. False with the reason in *why when it cannot be asked.
    bool askHolderToComeForward(std::string* why) const;

    // Acquired: runs onRequest on the loop's thread whenever another start
    // asks. The loop must outlive this object.
    void listen(RunLoop& loop, std::function<void()> onRequest);

private:
    explicit InstanceLock(std::filesystem::path file) : file_(std::move(file)) {}

    std::filesystem::path file_;
    Status status_ = Status::Unavailable;
    pid_t holder_ = 0;
    std::string problem_;
    int fd_ = -1;
    bool signalsBlocked_ = false;
    sigset_t previousSignals_{};  // the caller's mask before acquire()

    std::thread listener_;
    std::atomic<bool> stopping_{false};  // set before the listener is woken to stop
};

}  // namespace zvp
