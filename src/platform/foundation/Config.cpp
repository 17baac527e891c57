/*
 * Turns "key = value" text into a map and answers lookups from it, asking the environment first.
 * load() reads the file under a size cap and passes its text to parse(), which fills the map that
 * get() searches. A file that cannot be read gives an empty map, so get() then falls back to the
 * caller's default.
 */
#include "platform/foundation/Config.h"

#include "platform/foundation/BoundedRead.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace zvp {

namespace {
// '\r' counts as blank, so lines ending in CRLF leave no carriage return in a value.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The line without its comment. A comment starts with a '#' at the start of
// the line or after a blank, so that a value keeps the '#' of a URL's
// fragment ("https://x.example/p#frag").
std::string withoutComment(const std::string& line) {
    for (size_t at = line.find('#'); at != std::string::npos; at = line.find('#', at + 1))
        if (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t') return line.substr(0, at);
    return line;
}
}  // namespace

Config Config::load(const std::filesystem::path& file) {
    const FileText content = readBoundedFile(file, kMaxBytes);
    // Only a refused file is logged; a missing one is normal and stays silent.
    if (content.status == FileText::Status::Refused) consoleLog("configuration ignored: " + content.error);
    if (!content.ok()) return {};
    return parse(content.text, file.string());
}

Config Config::parse(const std::string& text, const std::string& sourceName) {
    Config config;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string content = trim(withoutComment(line));
        if (content.empty()) continue;
        auto eq = content.find('=');
        if (eq == std::string::npos || trim(content.substr(0, eq)).empty()) {
            consoleLog(sourceName + ":" + std::to_string(number) + ": ignored, expected key = value");
            continue;
        }
        // The split is at the first '=', so "u = a?b=c" stores "a?b=c". A repeated key keeps its
        // last value.
        config.values_[trim(content.substr(0, eq))] = trim(content.substr(eq + 1));
    }
    return config;
}

std::string Config::get(const std::string& key, const std::string& fallback) const {
    std::string env = "ZVP_" + key;
    std::transform(env.begin(), env.end(), env.begin(), [](unsigned char c) { return std::toupper(c); });
    // A variable that is set but empty still overrides the file.
    if (const char* value = std::getenv(env.c_str())) return value;
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

}  // namespace zvp
