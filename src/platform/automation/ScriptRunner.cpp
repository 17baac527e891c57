/*
 * Reads a script line by line, splits each line into words and hands those after the first to the
 * command registered under that first word. Commands are looked up only when their line is
 * reached, so they must be registered by then. A command rejects its arguments by throwing
 * ScriptError, which the static helpers also do; run turns that into a message with the source and
 * line number and returns 2. The stop flag is checked between lines and leads to status 0.
 */
#include "platform/automation/ScriptRunner.h"

#include "platform/foundation/NumberText.h"

#include <cstdio>
#include <sstream>

namespace zvp {

void ScriptRunner::addCommand(const std::string& name, const std::string& usage, Command command) {
    // Adding a name a second time replaces its earlier entry.
    commands_[name] = {usage, std::move(command)};
}

namespace {
// std::getline without its appetite: a line longer than maxBytes is not read
// on (a file of one endless line would otherwise fill the memory).
enum class LineRead { Line, End, TooLong };
LineRead readLine(std::istream& input, std::string& line, size_t maxBytes) {
    line.clear();
    std::streambuf* buffer = input.rdbuf();
    for (;;) {
        // The result is wider than a char, so a byte 0xFF in the script is not mistaken for the
        // end.
        const auto c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            input.setstate(std::ios::eofbit);
            // A last line without a newline still counts as a line; the next call then finds
            // nothing and gives End.
            return line.empty() ? LineRead::End : LineRead::Line;
        }
        if (c == '\n') return LineRead::Line;
        // Checked after the newline test, so a line of exactly maxBytes passes and one more byte
        // is too long.
        if (line.size() == maxBytes) return LineRead::TooLong;
        line += char(c);
    }
}
}  // namespace

int ScriptRunner::run(std::istream& input, const std::string& sourceName) {
    std::string line;
    int lineNumber = 0;
    while (!stopped_) {
        const LineRead read = readLine(input, line, kMaxLineBytes);
        if (read == LineRead::End) break;
        ++lineNumber;
        if (read == LineRead::TooLong) {
            std::fprintf(stderr, "%s:%d: the line is longer than %zu bytes\n", sourceName.c_str(), lineNumber,
                         kMaxLineBytes);
            return 2;
        }
        // Cut before the words are split, so '#' works inside a word too: "tap 10#5 20" leaves
        // "tap 10".
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string name;
        // Blank and comment-only lines run nothing but were counted above, so messages match the
        // file's numbering.
        if (!(words >> name)) continue;
        Args args;
        for (std::string word; words >> word;) args.push_back(word);
        auto it = commands_.find(name);
        if (it == commands_.end()) {
            std::fprintf(stderr, "%s:%d: unknown command \"%s\"\n", sourceName.c_str(), lineNumber,
                         name.c_str());
            return 2;
        }
        try {
            it->second.command(args);
        } catch (const ScriptError& error) {
            std::fprintf(stderr, "%s:%d: %s: %s\n", sourceName.c_str(), lineNumber, name.c_str(),
                         error.what());
            return 2;
        }
    }
    return 0;
}

double ScriptRunner::number(const Args& args, size_t index, const std::string& what) {
    if (index >= args.size()) throw ScriptError("missing " + what);
    std::optional<double> value = parseNumber(args[index]);
    if (!value) throw ScriptError(what + " \"" + args[index] + "\" is not a number");
    return *value;
}

double ScriptRunner::number(const Args& args, size_t index, const std::string& what, double min, double max) {
    const double value = number(args, index, what);
    if (value < min || value > max) {
        char range[96];
        std::snprintf(range, sizeof range, " must be from %.10g to %.10g", min, max);
        throw ScriptError(what + " \"" + args[index] + "\"" + range);
    }
    return value;
}

long long ScriptRunner::integer(const Args& args, size_t index, const std::string& what) {
    if (index >= args.size()) throw ScriptError("missing " + what);
    std::optional<long long> value = parseWholeNumber(args[index]);
    if (!value) throw ScriptError(what + " \"" + args[index] + "\" is not a whole number");
    return *value;
}

std::string ScriptRunner::joined(const Args& args, size_t from) {
    std::string text;
    // No blank goes before the first word: {"a", "b", "c"} from 1 gives "b c", and a start past
    // the end gives an empty text.
    for (size_t i = from; i < args.size(); ++i) text += (i > from ? " " : "") + args[i];
    return text;
}

void ScriptRunner::expectCount(const Args& args, size_t min, size_t max, const std::string& usage) {
    if (args.size() < min || args.size() > max) throw ScriptError("usage: " + usage);
}

}  // namespace zvp
