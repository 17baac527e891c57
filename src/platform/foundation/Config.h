// The program's configuration file: "key = value" lines; a '#' at the start
// of a line or after a blank starts a comment.
// It holds what the user may set outside the settings store: the device
// model texts, the battery source, report hosts and identities.
// Environment variables ZVP_<KEY> (upper case) override the file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

namespace zvp {

class Config {
public:
    // A configuration is a few lines; a larger file is not one.
    static constexpr size_t kMaxBytes = 1024 * 1024;

    Config() = default;
    // A missing file is an empty configuration; malformed lines are logged
    // and skipped. A file that is not a regular file or is larger than
    // kMaxBytes is ignored with one log line.
    static Config load(const std::filesystem::path& file);
    // The lines of a configuration read from sourceName (the name its log lines give).
    static Config parse(const std::string& text, const std::string& sourceName);

    std::string get(const std::string& key, const std::string& fallback = "") const;
    void set(const std::string& key, std::string value) { values_[key] = std::move(value); }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace zvp
