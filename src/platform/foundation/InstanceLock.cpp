#include "platform/foundation/InstanceLock.h"

#include "platform/foundation/RunLoop.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace zvp {

namespace {

constexpr int kComeForwardSignal = SIGUSR1;

sigset_t comeForwardSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, kComeForwardSignal);
    return set;
}

// The program file a process runs, as /proc shows it; empty with *error set
// when it cannot be read (another user's process, or one that has ended).
std::string programOf(const std::string& proc, std::string* error) {
    char target[PATH_MAX];
    const ssize_t n = readlink(proc.c_str(), target, sizeof target - 1);
    if (n < 0) {
        *error = std::strerror(errno);
        return "";
    }
    return std::string(target, size_t(n));
}

// The command name a process gives itself, as /proc shows it; empty when it
// cannot be read.
std::string commandNameOf(pid_t pid) {
    const int fd = ::open(("/proc/" + std::to_string(pid) + "/comm").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "";
    char name[64];
    const ssize_t n = ::read(fd, name, sizeof name);
    ::close(fd);
    if (n <= 0) return "";
    std::string text(name, size_t(n));
    if (text.back() == '\n') text.pop_back();
    return text;
}

}  // namespace

std::unique_ptr<InstanceLock> InstanceLock::acquire(const fs::path& home) {
    std::unique_ptr<InstanceLock> lock(new InstanceLock(home / "instance.lock"));
    // Never through a link: a dangling one would make the file wherever it points.
    lock->fd_ = ::open(lock->file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW, 0644);
    if (lock->fd_ < 0) {
        lock->problem_ = errno == ELOOP ? lock->file_.string() + " is a symbolic link, not a file of the home"
                                        : "cannot open " + lock->file_.string() + ": " + std::strerror(errno);
        return lock;
    }
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;  // from 0, length 0: the whole file
    for (int round = 0; round < 2; ++round) {
        struct flock want = whole;
        if (fcntl(lock->fd_, F_SETLK, &want) == 0) {
            lock->status_ = Status::Acquired;
            // Blocked before any other thread exists, so that every thread
            // made later inherits the mask and only the listener takes it.
            const sigset_t signals = comeForwardSignals();
            lock->signalsBlocked_ = pthread_sigmask(SIG_BLOCK, &signals, &lock->previousSignals_) == 0;
            return lock;
        }
        if (errno != EACCES && errno != EAGAIN) {
            lock->problem_ = "cannot lock " + lock->file_.string() + ": " + std::strerror(errno);
            return lock;
        }
        struct flock who = whole;
        if (fcntl(lock->fd_, F_GETLK, &who) == 0 && who.l_type != F_UNLCK) {
            lock->status_ = Status::HeldElsewhere;
            lock->holder_ = who.l_pid;
            return lock;
        }
        // The holder ended between the two calls: try to take it again.
    }
    lock->problem_ = "cannot lock " + lock->file_.string() + ": it changes hands too fast";
    return lock;
}

InstanceLock::~InstanceLock() {
    if (listener_.joinable()) {
        stopping_ = true;
        pthread_kill(listener_.native_handle(), kComeForwardSignal);
        listener_.join();
    }
    if (signalsBlocked_) pthread_sigmask(SIG_SETMASK, &previousSignals_, nullptr);
    if (fd_ >= 0) ::close(fd_);
}

std::string InstanceLock::holderName() const {
    if (holder_ <= 0) return "a process that cannot be seen from here";
    const std::string command = commandNameOf(holder_);
    return "process " + std::to_string(holder_) + (command.empty() ? "" : " (" + command + ")");
}

bool InstanceLock::holderRunsThisProgram(std::string* why) const {
    if (status_ != Status::HeldElsewhere || holder_ <= 0) {
        *why = "the process that holds " + file_.string() + " cannot be seen from here";
        return false;
    }
    std::string error;
    const std::string ours = programOf("/proc/self/exe", &error);
    const std::string theirs = programOf("/proc/" + std::to_string(holder_) + "/exe", &error);
    if (ours.empty() || theirs.empty()) {
        *why = "which program it runs cannot be told (" + error + ")";
        return false;
    }
    if (ours != theirs) {
        *why = "it runs another program file, " + theirs;
        return false;
    }
    return true;
}

bool InstanceLock::askHolderToComeForward(std::string* why) const {
    // A signal goes only to a process that runs this same program: SIGUSR1
    // ends a program that does not expect it.
    if (!holderRunsThisProgram(why)) return false;
    if (kill(holder_, kComeForwardSignal) != 0) {
        *why = std::strerror(errno);
        return false;
    }
    return true;
}

void InstanceLock::listen(RunLoop& loop, std::function<void()> onRequest) {
    if (status_ != Status::Acquired || listener_.joinable()) return;
    listener_ = std::thread([this, &loop, onRequest = std::move(onRequest)] {
        const sigset_t signals = comeForwardSignals();
        for (;;) {
            siginfo_t info;
            if (sigwaitinfo(&signals, &info) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (stopping_) return;
            loop.post(onRequest);
        }
    });
}

}  // namespace zvp
