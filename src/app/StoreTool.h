// Command-line access to the settings store: --print-defaults and --set-default.
#pragma once

#include <string>

namespace zvp {

class Config;
class UserDefaults;
struct AppPaths;
struct CommandLine;

// --set-default and --print-defaults as the command line asks: returns the
// exit status, 0 done, 1 the store (or standard output) failed, 2 bad input.
// Printing opens the store only to read it.
int runStoreTool(const CommandLine& cl, const AppPaths& paths, const Config& config);

// Every stored key and value as one JSON object (integers as numbers, texts
// as strings), valid JSON whatever bytes the texts hold.
std::string defaultsAsJson(const UserDefaults& store);

enum class SetDefaultResult {
    Stored,    // on disk
    Refused,   // not a known key, or a value the key does not take
    NotSaved,  // the store could not make it durable (it logged why)
};

// Stores "KEY=VALUE" typed as the program reads the key; blanks around the
// key and the value are ignored. A store that does not hold this version's
// settings layout (an empty home) first gets the first-launch settings, in
// the same transaction, so that the value is not reset by the next start.
// deviceIsSlow picks the first-launch "show_icons". Sets *error unless Stored.
SetDefaultResult setDefaultFromText(UserDefaults& store, const std::string& assignment, bool deviceIsSlow,
                                    std::string* error);

}  // namespace zvp
