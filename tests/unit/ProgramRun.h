// Runs the program under test (ZVP_TEST_BINARY) as a process of its own.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace zvp::testing {

// The program's exit status, or -1 when it could not run or was killed.
inline int runProgram(std::vector<std::string> args) {
    args.insert(args.begin(), ZVP_TEST_BINARY);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace zvp::testing
