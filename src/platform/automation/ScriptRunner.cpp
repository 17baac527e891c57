#include "platform/automation/ScriptRunner.h"

#include "platform/foundation/NumberText.h"

#include <cstdio>
#include <sstream>

namespace zvp {

void ScriptRunner::addCommand(const std::string& name, const std::string& usage, Command command) {
    commands_[name] = {usage, std::move(command)};
}

int ScriptRunner::run(std::istream& input, const std::string& sourceName) {
    std::string line;
    int lineNumber = 0;
    while (!stopped_ && std::getline(input, line)) {
        ++lineNumber;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string name;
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

long long ScriptRunner::integer(const Args& args, size_t index, const std::string& what) {
    if (index >= args.size()) throw ScriptError("missing " + what);
    std::optional<long long> value = parseWholeNumber(args[index]);
    if (!value) throw ScriptError(what + " \"" + args[index] + "\" is not a whole number");
    return *value;
}

void ScriptRunner::expectCount(const Args& args, size_t min, size_t max, const std::string& usage) {
    if (args.size() < min || args.size() > max) throw ScriptError("usage: " + usage);
}

}  // namespace zvp
