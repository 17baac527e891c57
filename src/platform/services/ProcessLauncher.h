// Starts the desktop's helper programs (xdg-open, xdg-email) the safe way:
// looked up on PATH, started with posix_spawn and an argument vector (no
// shell, so nothing in an argument is ever interpreted), never waited for by
// the caller, and reaped when they exit by one thread of the launcher's own,
// so that no start leaves a zombie behind. A caller that wants to know how a
// helper ended (xdg-email exits with a failure when no mail program is set
// up) is told its exit status from that thread.
//
// The child gets /dev/null as standard input and standard error as its
// standard output (standard output carries the trace lines), no descriptor
// of ours beyond those, default signal handling and a session of its own, so
// a browser it starts outlives a Ctrl-C of this program.
//
// Thread contract: every member may be called from any thread. The reaper
// thread starts with the first child and is joined by the destructor;
// children still running then are left to run (the system reaps them once
// this process ends).
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zvp {

class RunLoop;

class ProcessLauncher {
public:
    ProcessLauncher() = default;
    ~ProcessLauncher();
    ProcessLauncher(const ProcessLauncher&) = delete;
    ProcessLauncher& operator=(const ProcessLauncher&) = delete;

    // The executable that a name would start: a name with a slash as it is,
    // otherwise the first regular, executable file of that name in $PATH.
    static std::optional<std::filesystem::path> findProgram(const std::string& name);

    // How a child ended: the code it exited with, 128 + the signal that
    // ended it, or kExitUnknown when it was not ours to reap any more.
    static constexpr int kExitUnknown = -1;
    // Runs once the child has exited, on the reaper thread (post to a loop
    // from there); never after the launcher is destroyed.
    using ExitHandler = std::function<void(int exitStatus)>;

    // handler, run on the loop's thread instead (posted from the reaper
    // thread), and only while owner is alive: for a handler that reaches
    // the members of an owner that may be gone by then.
    static ExitHandler onLoop(RunLoop& loop, std::weak_ptr<void> owner, ExitHandler handler);

    // Starts argv[0] (looked up as findProgram does) with argv. Returns the
    // child's process id, or nothing when the program is missing or cannot be
    // started (one line is logged; onExit is not called then).
    std::optional<pid_t> spawn(const std::vector<std::string>& argv, ExitHandler onExit = {});

    // Children started and not yet reaped.
    size_t unreaped() const;

private:
    struct Child {
        pid_t pid;
        int pidfd;  // -1 where the kernel has no pidfd: then polled once a second
        ExitHandler onExit;
    };

    void startReaperLocked();
    void reap();

    mutable std::mutex mutex_;
    std::vector<Child> children_;  // guarded by mutex_
    int wakeFd_ = -1;              // eventfd; written to rescan children_ or stop
    bool stopping_ = false;        // guarded by mutex_
    std::thread reaper_;
};

}  // namespace zvp
