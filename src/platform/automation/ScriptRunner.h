// The headless driver's script language: one command a line, words separated
// by blanks, '#' starts a comment. Each subsystem adds its own commands.
// An unknown command, a bad argument or a line over 64 KiB stops the run
// with a message that names the line, and a non-zero exit.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace zvp {

// Thrown by a command for a bad argument; the runner adds the line number.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ScriptRunner {
public:
    // No command needs more; a longer line stops the run as an error.
    static constexpr size_t kMaxLineBytes = 64 * 1024;

    using Args = std::vector<std::string>;  // the words after the command name
    using Command = std::function<void(const Args&)>;

    // usage is shown in messages, e.g. "battery <fraction> <state>".
    void addCommand(const std::string& name, const std::string& usage, Command command);

    // Ends the run after the current command (the quit command).
    void stop() { stopped_ = true; }

    // Runs every line of input; returns the process exit status.
    int run(std::istream& input, const std::string& sourceName);

    // Argument helpers that throw ScriptError with a clear message.
    static double number(const Args& args, size_t index, const std::string& what);
    // A number within [min, max]; the message names both ends.
    static double number(const Args& args, size_t index, const std::string& what, double min, double max);
    static long long integer(const Args& args, size_t index, const std::string& what);
    static void expectCount(const Args& args, size_t min, size_t max, const std::string& usage);
    // The words from index on joined again by single blanks: a name or
    // label with blanks in it.
    static std::string joined(const Args& args, size_t from);

private:
    struct Entry {
        std::string usage;
        Command command;
    };
    std::map<std::string, Entry> commands_;
    bool stopped_ = false;
};

}  // namespace zvp
