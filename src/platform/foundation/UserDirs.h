// The user's well-known folders (music, pictures) as the desktop names them
// in user-dirs.dirs ($XDG_CONFIG_HOME, else ~/.config), each with a
// fallback under the home folder.
//
// Thread contract: pure functions of their arguments and the files they
// read; any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace zvp {

// The user's home folder: $HOME, else the one the password database gives
// this user; nothing when neither names one (never a shared folder instead).
std::optional<std::filesystem::path> userHome();

// The folder an XDG base-directory variable (XDG_DATA_HOME, XDG_CONFIG_HOME)
// names; nothing when it is unset, empty or relative, which the
// base-directory rules say to ignore.
std::optional<std::filesystem::path> xdgBaseFolder(const char* variable);

// The value of key (e.g. "XDG_PICTURES_DIR") in the text of a user-dirs.dirs
// file: a quoted absolute path or "$HOME/..." (expanded with home). Nothing
// when the key is missing, malformed, or points at home itself (the way the
// file switches a folder off).
std::optional<std::filesystem::path> userDirFromUserDirs(std::string_view text, std::string_view key,
                                                         const std::filesystem::path& home);

// key's folder for the given home and configuration folder, else home/fallback.
std::filesystem::path userDirFor(std::string_view key, const std::filesystem::path& fallback,
                                 const std::filesystem::path& home, const std::filesystem::path& configHome);

// The same for this user, from userHome() (the root folder without one) and $XDG_CONFIG_HOME.
std::filesystem::path userDir(std::string_view key, const std::filesystem::path& fallback);

}  // namespace zvp
