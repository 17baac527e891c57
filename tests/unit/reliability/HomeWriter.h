// What the kill tests need of each way a user or the program changes the
// settings of a home: the command a child process runs, and the values it
// writes once acknowledged. Every writer registers itself (one file each,
// see the end of this file); the kill test picks among all of them.
#pragma once

#include "platform/foundation/UserDefaults.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace zvp::testing {

using StoredValue = UserDefaults::Value;
using Changes = std::map<std::string, StoredValue>;

// What the home's store may hold after writes of which some were cut short:
// for each key the values it can have (none: the key can be absent).
class SettingsModel {
public:
    // The value a key certainly has, or none when it is absent or uncertain.
    std::optional<StoredValue> certain(const std::string& key) const {
        auto it = possible_.find(key);
        if (it == possible_.end() || it->second.size() != 1 || !*it->second.begin()) return std::nullopt;
        return **it->second.begin();
    }

    // Acknowledged: from now on the key holds exactly this value.
    void acknowledge(const Changes& changes) {
        for (const auto& [key, value] : changes) {
            possible_[key] = {value};
            acknowledged_.insert(key);
        }
    }
    // A run that may write these keys with values no one can predict (a date
    // read from the clock): until the next check they may hold anything.
    void mayHoldAnyValue(const std::set<std::string>& keys) { anyValue_.insert(keys.begin(), keys.end()); }
    // Cut short: each key may hold the new value or what it could hold before.
    void mayHave(const Changes& changes) {
        for (const auto& [key, value] : changes) {
            if (!possible_.count(key)) possible_[key] = {std::nullopt};
            possible_[key].insert(value);
        }
    }

    struct Check {
        int acknowledgedChecked = 0;  // keys with an acknowledged write since the last check
        std::vector<std::string> lost;  // "key: expected ..., found ..."
    };
    // Compares what the store holds with what it may hold, then takes the
    // store's values as certain: they are on disk now.
    Check checkAndSettle(const std::vector<UserDefaults::Entry>& stored) {
        std::map<std::string, std::optional<StoredValue>> found;
        for (const auto& entry : stored) found[entry.key] = entry.value;
        Check check;
        for (const auto& [key, values] : possible_) {
            if (anyValue_.count(key)) continue;
            const std::optional<StoredValue> value = found.count(key) ? found[key] : std::nullopt;
            if (acknowledged_.count(key)) ++check.acknowledgedChecked;
            if (!values.count(value)) check.lost.push_back(key + ": found " + describe(value) + ", expected one of " + describe(values));
        }
        possible_.clear();
        for (const auto& [key, value] : found) possible_[key] = {value};
        acknowledged_.clear();
        anyValue_.clear();
        return check;
    }

private:
    static std::string describe(const std::optional<StoredValue>& v) {
        if (!v) return "(absent)";
        if (auto* i = std::get_if<int64_t>(&*v)) return std::to_string(*i);
        return "\"" + std::get<std::string>(*v) + "\"";
    }
    static std::string describe(const std::set<std::optional<StoredValue>>& values) {
        std::string text;
        for (const auto& v : values) text += (text.empty() ? "" : " | ") + describe(v);
        return text;
    }

    std::map<std::string, std::set<std::optional<StoredValue>>> possible_;
    std::set<std::string> acknowledged_;
    std::set<std::string> anyValue_;
};

// One run of a writer: the options after the binary (the test adds --home),
// the standard input, and the changes it makes. The changes of step k are
// acknowledged when the child has printed k + 1 lines starting with
// stepDone, or all of them when it exits 0.
struct Attempt {
    std::vector<std::string> args;
    std::string input;
    std::vector<Changes> steps;
    std::string stepDone;  // empty: only the exit acknowledges
    std::set<std::string> anyValue;  // keys the run may write with unpredictable values
};

class HomeWriter {
public:
    virtual ~HomeWriter() = default;
    virtual std::string name() const = 0;
    // The next run, given what the store holds now (certain after every check).
    virtual Attempt plan(const SettingsModel& now, std::mt19937& random) = 0;
    // What must hold of the home after a run, acknowledged or cut short,
    // beyond the store (a writer of other files checks them here); the
    // problems found, none when all is well.
    virtual std::vector<std::string> checkHome(const std::filesystem::path& /*home*/) { return {}; }
    // Whether a run that ends by itself has gone through the program's start
    // (its tidying of the home included), as every run of the window's code does.
    virtual bool startsTheProgram() const { return true; }
};

// Every writer the kill test uses. A writer is added with one file:
//   namespace { const bool registered = registerHomeWriter([] { return std::make_unique<MyWriter>(); }); }
using HomeWriterFactory = std::function<std::unique_ptr<HomeWriter>()>;
inline std::vector<HomeWriterFactory>& homeWriterFactories() {
    static std::vector<HomeWriterFactory> factories;
    return factories;
}
inline bool registerHomeWriter(HomeWriterFactory factory) {
    homeWriterFactories().push_back(std::move(factory));
    return true;
}

// The settings a first launch writes (every key of the table), typed as stored.
Changes firstLaunchSettings();
// Whether a start on this store writes the first-launch settings.
bool startsAsFirstLaunch(const SettingsModel& now);
// Whether a start on this store shows the faster-loading hint (an alert a
// script must answer before it can use the nav strip).
bool showsFasterLoadingHint(const SettingsModel& now);

// What a headless start writes before its script's first line, given what
// the store holds, in the order of its transactions: the first-launch
// settings on a store of another layout (none otherwise), then one more
// launch for the rating prompt and the faster-loading hint shown. A kill
// between the two leaves the first-launch value of the hint ...
std::vector<Changes> headlessStartSteps(const SettingsModel& now);
// ... and the keys it writes with values no one can predict: the clock's
// time and the level shown unplugged with its random add-on.
std::set<std::string> headlessStartUnpredictableKeys();

}  // namespace zvp::testing
