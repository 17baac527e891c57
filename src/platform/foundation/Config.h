// The program's configuration file: "key = value" lines, '#' comments.
// It holds what the user may set outside the settings store: the device
// model texts, the battery source, report hosts and identities.
// Environment variables ZVP_<KEY> (upper case) override the file.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace zvp {

class Config {
public:
    Config() = default;
    // A missing file is an empty configuration; malformed lines are logged and skipped.
    static Config load(const std::filesystem::path& file);

    std::string get(const std::string& key, const std::string& fallback = "") const;
    void set(const std::string& key, std::string value) { values_[key] = std::move(value); }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace zvp
