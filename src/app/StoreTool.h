// Command-line access to the settings store: --print-defaults and --set-default.
#pragma once

#include <string>

namespace zvp {

class UserDefaults;

// Every stored key and value as one JSON object (integers as numbers, texts as strings).
std::string defaultsAsJson(const UserDefaults& store);

// Stores "KEY=VALUE" typed as the program reads the key (unknown keys as
// text) and synchronises. A value that does not fit the key's type is
// refused: returns false with a message in *error.
bool setDefaultFromText(UserDefaults& store, const std::string& assignment, std::string* error);

}  // namespace zvp
