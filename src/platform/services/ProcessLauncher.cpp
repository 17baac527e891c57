/*
 * Starts helper programs and collects them when they end. A call to spawn() builds the child's
 * set-up, starts it, enters it in children_ under mutex_ and writes to wakeFd_, which makes the
 * reaper thread in reap() look at the list again. The reaper sleeps in poll() on that eventfd and
 * on one pidfd per child, takes ended children off the list and runs their handlers with the lock
 * released. The destructor stops the reaper through the same eventfd and joins it before it
 * touches the list itself.
 */
#include "platform/services/ProcessLauncher.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

// Passed on to posix_spawn, so a helper sees this program's environment.
extern char** environ;

namespace zvp {

namespace {

// The regular-file test matters because a folder can pass access() with X_OK too. stat() follows
// symbolic links, so a link to a program counts.
bool isExecutableFile(const std::filesystem::path& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// A descriptor that becomes readable when the child exits; -1 on kernels
// without pidfd_open (before 5.3).
int openPidfd(pid_t pid) {
#ifdef SYS_pidfd_open
    const long fd = syscall(SYS_pidfd_open, pid, 0);
    // A failure here is not logged: the -1 makes the reaper poll this child by time instead.
    if (fd >= 0) {
        fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
        return static_cast<int>(fd);
    }
#endif
    (void)pid;
    return -1;
}

// True once the child is gone (reaped now, or not ours to reap any more),
// with how it ended in *exitStatus.
bool reapIfExited(pid_t pid, int* exitStatus = nullptr) {
    // WNOHANG makes waitpid return 0 while the child runs, which falls through to false. A child
    // that exits with 3 gives 3; one ended by SIGTERM (15) gives 128 + 15 = 143.
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) {
        if (exitStatus)
            *exitStatus = WIFEXITED(status)     ? WEXITSTATUS(status)
                          : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                                : ProcessLauncher::kExitUnknown;
        return true;
    }
    // ECHILD means there is nothing left to wait for. Without this case such a child would stay in
    // the list for good.
    if (r < 0 && errno == ECHILD) {
        if (exitStatus) *exitStatus = ProcessLauncher::kExitUnknown;
        return true;
    }
    return false;
}

}  // namespace

ProcessLauncher::~ProcessLauncher() {
    {
        // Set under the lock, which is let go before join(): the reaper needs it to read the flag.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    if (reaper_.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = write(wakeFd_, &one, sizeof one);
        reaper_.join();
    }
    // The reaper is gone, so the list needs no lock. Children that ended since its last pass are
    // reaped here without their handlers; for running ones only the pidfd is closed.
    for (const Child& child : children_) {
        reapIfExited(child.pid);
        if (child.pidfd >= 0) close(child.pidfd);
    }
    if (wakeFd_ >= 0) close(wakeFd_);
}

std::optional<std::filesystem::path> ProcessLauncher::findProgram(const std::string& name) {
    if (name.empty()) return std::nullopt;
    if (name.find('/') != std::string::npos) {
        if (isExecutableFile(name)) return std::filesystem::path(name);
        return std::nullopt;
    }
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    // With "/usr/bin::/bin" the loop sees "/usr/bin", an empty entry that is skipped, then "/bin".
    // Relative folders are skipped as well.
    std::string_view rest = path;
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        // An empty entry would mean the current folder: never look there.
        if (folder.empty() || folder.front() != '/') continue;
        std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (isExecutableFile(candidate)) return candidate;
    }
    return std::nullopt;
}

// The owner is checked when the posted function runs, not when the child exits, so an owner that
// goes away in between drops the call. The check keeps no reference while the handler runs, which
// fits an owner let go on the loop's thread. The loop is held by reference and must outlive the
// handler.
ProcessLauncher::ExitHandler ProcessLauncher::onLoop(RunLoop& loop, std::weak_ptr<void> owner, ExitHandler handler) {
    return [&loop, owner = std::move(owner), handler = std::move(handler)](int exitStatus) {
        loop.post([owner, handler, exitStatus] {
            if (owner.lock()) handler(exitStatus);
        });
    };
}

std::optional<pid_t> ProcessLauncher::spawn(const std::vector<std::string>& argv, ExitHandler onExit) {
    if (argv.empty()) return std::nullopt;
    const std::optional<std::filesystem::path> program = findProgram(argv[0]);
    if (!program) {
        consoleLog("launch: " + argv[0] + " is not installed");
        return std::nullopt;
    }

    // The pointers lead into argv's own strings, which stay valid through the call; the closing
    // null ends the vector.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    auto cannotStart = [&](int error) {
        consoleLog("launch: cannot start " + program->string() + ": " + std::strerror(error));
        return std::nullopt;
    };
    // Every step of the child's set-up must take, or it is not started: a
    // child that kept our descriptors or our signal handling is not the one
    // promised above. (The steps fail only without memory.)
    posix_spawn_file_actions_t actions;
    int failed = posix_spawn_file_actions_init(&actions);
    if (failed != 0) return cannotStart(failed);
    posix_spawnattr_t attributes;
    failed = posix_spawnattr_init(&attributes);
    if (failed != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return cannotStart(failed);
    }
    // A child inherits the signal mask and ignored signals through exec. The empty mask and the
    // default actions undo both, so that a SIGTERM, for one, works on the helper as usual.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGPIPE, SIGCHLD, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2})
        sigaddset(&defaults, signal);
    // Each step is taken; the first that fails is the answer.
    for (const int step : {posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0),
                           posix_spawn_file_actions_adddup2(&actions, 2, 1),
                           posix_spawn_file_actions_addclosefrom_np(&actions, 3),
                           posix_spawnattr_setsigmask(&attributes, &none),
                           posix_spawnattr_setsigdefault(&attributes, &defaults),
                           posix_spawnattr_setflags(&attributes,
                                                    POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID)})
        if (failed == 0) failed = step;

    // posix_spawn returns its error code rather than setting errno, so one variable carries the
    // first failure of any step. Both set-up objects are destroyed before it is looked at, on
    // success and failure alike.
    pid_t pid = -1;
    if (failed == 0) failed = posix_spawn(&pid, program->c_str(), &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return cannotStart(failed);

    // The child may have ended already. That is no loss: it waits as a zombie until the reaper's
    // next scan.
    std::lock_guard lock(mutex_);
    children_.push_back({pid, openPidfd(pid), std::move(onExit)});
    // A reaper that could not be started leaves the thread not joinable, so the next spawn tries
    // again.
    if (!reaper_.joinable()) startReaperLocked();
    if (wakeFd_ >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = write(wakeFd_, &one, sizeof one);
    }
    return pid;
}

// A child leaves the count before its handler runs, so 0 does not mean that the handlers are done.
size_t ProcessLauncher::unreaped() const {
    std::lock_guard lock(mutex_);
    return children_.size();
}

void ProcessLauncher::startReaperLocked() {
    if (wakeFd_ < 0) wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) {
        consoleLog(std::string("launch: no eventfd for the reaper: ") + std::strerror(errno));
        return;
    }
    // Caught so that spawn() still succeeds: the child is running by now and stays listed.
    try {
        reaper_ = std::thread(&ProcessLauncher::reap, this);
    } catch (const std::system_error& e) {
        consoleLog(std::string("launch: cannot start the reaper: ") + e.what());
    }
}

void ProcessLauncher::reap() {
    std::vector<pollfd> fds;
    for (;;) {
        bool polling = false;  // a child without a pidfd: look again in a second
        // The handlers of the children that ended, run once the lock is let go.
        std::vector<std::pair<ExitHandler, int>> ended;
        {
            // The scan comes before the first poll, so a child that ended before this thread began
            // is found.
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            for (auto it = children_.begin(); it != children_.end();) {
                int exitStatus = kExitUnknown;
                if (reapIfExited(it->pid, &exitStatus)) {
                    if (it->pidfd >= 0) close(it->pidfd);
                    if (it->onExit) ended.emplace_back(std::move(it->onExit), exitStatus);
                    it = children_.erase(it);
                } else {
                    polling = polling || it->pidfd < 0;
                    ++it;
                }
            }
            // Built afresh on each pass, since pidfds closed above must not be polled again. A
            // child added after the lock is let go is not missed: spawn()'s write makes the poll
            // below return at once.
            fds.assign(1, pollfd{wakeFd_, POLLIN, 0});
            for (const Child& child : children_)
                if (child.pidfd >= 0) fds.push_back({child.pidfd, POLLIN, 0});
        }
        // Run without the lock, so a handler may call spawn() or unreaped(); with mutex_ held
        // either would deadlock.
        for (const auto& [handler, exitStatus] : ended) handler(exitStatus);
        if (poll(fds.data(), fds.size(), polling ? 1000 : -1) < 0 && errno != EINTR) {
            consoleLog(std::string("launch: the reaper stops: ") + std::strerror(errno));
            return;
        }
        // Reading sets the eventfd back to zero, however many writes came; otherwise poll would
        // return at once forever. The descriptor is non-blocking, so the read does not hang when a
        // pidfd or the time-out ended the poll.
        uint64_t count = 0;
        [[maybe_unused]] const auto drained = read(wakeFd_, &count, sizeof count);
    }
}

}  // namespace zvp
