// A child process of the program under test with its standard input fed
// from a text and its standard output collected, to be killed at a chosen
// moment: the writer the kill tests stop in the middle of its work.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace zvp::testing {

class ChildProcess {
public:
    enum class End { Exited, Killed, Crashed };

    // Starts binary with args, writes input to its standard input and closes
    // it; standard error goes to errorFile. Check started().
    ChildProcess(const std::string& binary, std::vector<std::string> args, const std::string& input,
                 const std::string& errorFile) {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0) return;
        if (pipe2(out, O_CLOEXEC) != 0) {
            close(in[0]);
            close(in[1]);
            return;
        }
        args.insert(args.begin(), binary);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Started only with its descriptors set up as said; else not at all.
        posix_spawn_file_actions_t actions;
        if (posix_spawn_file_actions_init(&actions) == 0) {
            int failed = 0;
            for (const int step :
                 {posix_spawn_file_actions_adddup2(&actions, in[0], 0), posix_spawn_file_actions_adddup2(&actions, out[1], 1),
                  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644)})
                if (failed == 0) failed = step;
            if (failed != 0 || posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0)
                pid_ = -1;
            posix_spawn_file_actions_destroy(&actions);
        }
        close(in[0]);
        close(out[1]);
        output_ = out[0];
        fcntl(output_, F_SETFL, O_NONBLOCK);
        // The scripts are a few lines: far below a pipe's buffer, so this never blocks.
        if (pid_ > 0 && !input.empty()) {
            [[maybe_unused]] const ssize_t written = write(in[1], input.data(), input.size());
        }
        close(in[1]);
    }

    ~ChildProcess() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) close(output_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }

    // Collects output for the given time (or until the child closes its
    // output), then kills the child if it is still there and reaps it.
    End killAfter(std::chrono::microseconds delay) {
        const auto until = std::chrono::steady_clock::now() + delay;
        for (bool open = true; open;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (left.count() < 0) break;
            pollfd fd{output_, POLLIN, 0};
            if (poll(&fd, 1, int(left.count()) + 1) <= 0) continue;
            open = drain();
        }
        // A child that has exited stays a zombie until reaped: the signal
        // cannot reach another process.
        kill(pid_, SIGKILL);
        return reap();
    }

    // Waits for the child to end by itself.
    End wait() {
        while (drain()) {
            pollfd fd{output_, POLLIN, 0};
            poll(&fd, 1, -1);
        }
        return reap();
    }

    int exitStatus() const { return exitStatus_; }
    const std::string& output() const { return text_; }

private:
    // Reads what is there; false once the child closed its output.
    bool drain() {
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(output_, buffer, sizeof buffer);
            if (n > 0) {
                text_.append(buffer, size_t(n));
                continue;
            }
            return !(n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR));
        }
    }

    End reap() {
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        drain();
        if (WIFEXITED(status)) {
            exitStatus_ = WEXITSTATUS(status);
            return End::Exited;
        }
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? End::Killed : End::Crashed;
    }

    pid_t pid_ = -1;
    bool reaped_ = false;
    int output_ = -1;
    std::string text_;
    int exitStatus_ = -1;
};

}  // namespace zvp::testing
