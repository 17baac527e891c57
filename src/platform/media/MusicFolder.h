// Where the user keeps music: XDG_MUSIC_DIR of user-dirs.dirs (in
// $XDG_CONFIG_HOME, else ~/.config), else ~/Music.
//
// Thread contract: pure functions of their arguments and the files they
// read; any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace zvp {

// The folder for this user, from $HOME and $XDG_CONFIG_HOME.
std::filesystem::path defaultMusicFolder();

// The same for the given home and configuration folder.
std::filesystem::path musicFolderFor(const std::filesystem::path& home, const std::filesystem::path& configHome);

// XDG_MUSIC_DIR in the text of a user-dirs.dirs file: a quoted absolute path
// or "$HOME/..." (expanded with home). Nothing when the key is missing,
// malformed, or points at home itself (the way the file switches a folder off).
std::optional<std::filesystem::path> musicFolderFromUserDirs(std::string_view text,
                                                             const std::filesystem::path& home);

}  // namespace zvp
