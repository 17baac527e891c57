// Helpers of the services tests: a temporary folder, environment variables
// set for one test, stand-in programs on PATH that record their arguments,
// a child process with a pipe, and a guarded wait for work that another
// thread does.
#pragma once

#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace zvp::testing {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zvp-services.XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr) << "cannot make a temporary folder";
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Sets an environment variable (or removes it) until the end of the scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// A folder put first on PATH (the only entry besides /usr/bin and /bin)
// where stand-ins for desktop programs record each start's arguments.
class FakePrograms {
public:
    FakePrograms() : path_("PATH", folder_.path().string() + ":/usr/bin:/bin") {}

    const std::filesystem::path& folder() const { return folder_.path(); }

    // A program that writes its arguments, each ended by a NUL byte, to
    // NAME.<pid>.args beside itself and exits with exitStatus.
    void add(const std::string& name, int exitStatus = 0) {
        const std::filesystem::path program = folder_ / name;
        writeFile(program, "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$0.$$.args.part\" && mv \"$0.$$.args.part\" \"$0.$$.args\"\n"
                           "exit " + std::to_string(exitStatus) + "\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }

    // The argument lists of every finished start of name.
    std::vector<std::vector<std::string>> calls(const std::string& name) const {
        std::vector<std::vector<std::string>> calls;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
            const std::string file = entry.path().filename().string();
            if (file.rfind(name + ".", 0) != 0 || entry.path().extension() != ".args") continue;
            std::vector<std::string> args;
            std::string all = readFile(entry.path());
            for (size_t at = 0; at < all.size();) {
                const size_t end = all.find('\0', at);
                args.push_back(all.substr(at, end - at));
                at = end + 1;
            }
            calls.push_back(args);
        }
        return calls;
    }

private:
    TempFolder folder_;
    ScopedEnv path_;
};

// Waits until done() holds or a generous guard ends the wait (the guard is
// only for a broken build; a passing test never meets it).
template <typename Done>
bool waitFor(Done done, std::chrono::seconds guard = std::chrono::seconds(20)) {
    const auto giveUp = std::chrono::steady_clock::now() + guard;
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The same, running the loop's posted tasks meanwhile.
template <typename Done>
bool pumpUntil(RunLoop& loop, Done done, std::chrono::seconds guard = std::chrono::seconds(20)) {
    const bool met = waitFor(
        [&] {
            loop.runPending();
            return done();
        },
        guard);
    loop.runPending();
    return met;
}

// A child process whose standard output the test reads line by line.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& argv) {
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        int out[2];
        if (args.size() < 2 || pipe2(out, O_CLOEXEC) < 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            // Only async-signal-safe calls between fork and exec.
            dup2(out[1], STDOUT_FILENO);
            execvp(args[0], args.data());
            _exit(127);
        }
        close(out[1]);
        if (pid_ < 0) {
            close(out[0]);
            return;
        }
        out_ = fdopen(out[0], "r");
    }
    ~ChildProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_) fclose(out_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0 && out_; }

    // The next line of its output without the line end; nothing at its end.
    std::optional<std::string> readLine() {
        if (!out_) return std::nullopt;
        char* line = nullptr;
        size_t capacity = 0;
        const ssize_t n = getline(&line, &capacity, out_);
        std::optional<std::string> text;
        if (n >= 0) text = std::string(line, static_cast<size_t>(n) - (n > 0 && line[n - 1] == '\n' ? 1 : 0));
        free(line);
        return text;
    }

    // Waits for the child to end by itself; its exit status, or -1.
    int wait() {
        int status = 0;
        if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
};

inline std::string testScript(const std::string& name) {
    return std::string(ZVP_TEST_SOURCE_DIR) + "/unit/services/" + name;
}

}  // namespace zvp::testing
