/*
 * Carries out the command line's settings requests: the assignments are stored one after another,
 * then, if asked, the whole store is printed as JSON. Each assignment is split, its key looked up
 * and its value checked before the store is written to, so a refused one changes nothing. The
 * reason for a failure travels back through the error string, which runStoreTool prints before it
 * ends the run. Assignments stored before that point stay stored, since each is saved on its own.
 */
#include "app/StoreTool.h"

#include "app/CommandLine.h"
#include "app/DefaultDeviceTexts.h"
#include "app/SettingsKeys.h"
#include "app/SlowDevice.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zvp {

namespace {

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\n\r\f\v";
    const size_t first = text.find_first_not_of(blanks);
    // Text of blanks alone has to end here: substr starting at npos would throw.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string knownKeys() {
    std::string list;
    for (const SettingKey& k : settingKeys()) list += std::string(list.empty() ? "" : ", ") + k.key;
    return list;
}

// The value as the store keeps it under the key; none when the key does not take it.
std::optional<UserDefaults::Value> typedValue(const SettingKey& key, const std::string& text, std::string* error) {
    // A key without a range takes any text, the empty one included, so "KEY=" stores an empty
    // text.
    if (!key.range) return UserDefaults::Value(text);
    const std::optional<long long> n = parseWholeNumber(text);
    if (!n || !key.range->contains(*n)) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on one long concatenation here.
        std::string message = "\"";
        message += key.key;
        message += "\" takes " + describeValues(*key.range);
        message += ", not \"" + text + "\"";
        *error = message;
        return std::nullopt;
    }
    // A text key with a range still has to hold a number in that range; what is stored is written
    // anew from the parsed number, not copied from the input.
    if (key.kind == SettingKind::Text) return UserDefaults::Value(std::to_string(*n));
    return UserDefaults::Value(int64_t(*n));
}

void put(UserDefaults& store, const std::string& key, const UserDefaults::Value& value) {
    // typedValue yields either an integer or a text, so whatever is not an integer can be taken as
    // a string without std::get throwing.
    if (auto* i = std::get_if<int64_t>(&value))
        store.setInteger(*i, key);
    else
        store.setObject(std::get<std::string>(value), key);
}

// Standard output reached its reader: false on a full disk or a closed pipe.
bool flushedStandardOutput() {
    // printf may only fill the buffer, so a failed write can first show at the flush; ferror also
    // catches one that happened earlier, while a long output was being printed.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    std::fprintf(stderr, "zelvora-pro: cannot write standard output: %s\n", std::strerror(errno));
    return false;
}

}  // namespace

std::string defaultsAsJson(const UserDefaults& store) {
    Json object = Json::object();
    // The store's keys are distinct: add() keeps a store of a million rows linear.
    for (auto& entry : store.entries()) {
        if (auto* i = std::get_if<int64_t>(&entry.value)) {
            object.add(std::move(entry.key), *i);
        } else {
            object.add(std::move(entry.key), std::move(std::get<std::string>(entry.value)));
        }
    }
    return object.dump();
}

SetDefaultResult setDefaultFromText(UserDefaults& store, const std::string& assignment, bool deviceIsSlow,
                                    std::string* error) {
    // The first "=" splits, so a value may hold more of them: "a=b=c" gives the key "a" and the
    // value "b=c".
    const auto eq = assignment.find('=');
    const std::string key = trimmed(assignment.substr(0, eq));
    // This has to come before the value is cut out below: with no "=", eq + 1 would wrap round to
    // 0 and the whole text would pass for the value.
    if (eq == std::string::npos || key.empty()) {
        *error = "--set-default needs KEY=VALUE, got \"" + assignment + "\"";
        return SetDefaultResult::Refused;
    }
    const SettingKey* setting = findSettingKey(key);
    if (!setting) {
        *error = "unknown setting \"" + key + "\"; the settings are " + knownKeys();
        return SetDefaultResult::Refused;
    }
    const std::optional<UserDefaults::Value> value = typedValue(*setting, trimmed(assignment.substr(eq + 1)), error);
    if (!value) return SetDefaultResult::Refused;

    // The store has said why (once, in the log) when it cannot keep the value.
    const std::string notStored = key + " was not stored";
    if (store.condition() != StoreCondition::Durable) {
        *error = notStored;
        return SetDefaultResult::NotSaved;
    }
    // A version text other than kLayoutVersion counts as a first launch too.
    const bool firstLaunch = store.stringForKey(key::zvpVersion) != kLayoutVersion;
    // The first-launch settings go in before the value, so that the value wins where both set the
    // same key.
    if (firstLaunch) putFirstLaunchSettings(store, deviceIsSlow);
    put(store, key, *value);
    UserDefaults::SyncResult result =
        firstLaunch ? store.synchronizeUnlessChanged(key::zvpVersion)
                    : (store.synchronize() ? UserDefaults::SyncResult::Saved : UserDefaults::SyncResult::NotSaved);
    if (result == UserDefaults::SyncResult::ChangedElsewhere) {
        // Another start wrote the first-launch settings meanwhile: keep them.
        put(store, key, *value);
        // One retry is enough: this plain save either succeeds or fails and cannot report
        // ChangedElsewhere again.
        result = store.synchronize() ? UserDefaults::SyncResult::Saved : UserDefaults::SyncResult::NotSaved;
    }
    if (result != UserDefaults::SyncResult::Saved) {
        *error = notStored;
        return SetDefaultResult::NotSaved;
    }
    return SetDefaultResult::Stored;
}

int runStoreTool(const CommandLine& cl, const AppPaths& paths, const Config& config) {
    StoreOptions options;
    // With nothing to set the store is opened for reading only; with both options given, the one
    // writable store serves both, and the printout shows the values just set.
    if (cl.setDefaults.empty()) options.access = StoreOptions::Access::ReadOnly;
    auto store = UserDefaults::open(paths.storeFile, options);
    const bool slow = isSlowDevice(modelText(cl, config), machineText(cl, config));
    for (const std::string& assignment : cl.setDefaults) {
        std::string error;
        const SetDefaultResult result = setDefaultFromText(*store, assignment, slow, &error);
        if (result != SetDefaultResult::Stored) {
            std::fprintf(stderr, "zelvora-pro: %s\n", error.c_str());
            // The first failure ends the run: later assignments are not tried and nothing is
            // printed to standard output.
            return result == SetDefaultResult::Refused ? 2 : 1;
        }
    }
    if (cl.printDefaults) {
        // The store said what is wrong; an empty object would pass for no settings.
        if (store->condition() == StoreCondition::Locked || store->condition() == StoreCondition::MemoryOnly)
            return 1;
        std::printf("%s\n", defaultsAsJson(*store).c_str());
        if (!flushedStandardOutput()) return 1;
    }
    return 0;
}

}  // namespace zvp
