/*
 * Binds the general user-folder lookup to the key XDG_MUSIC_DIR and the fallback name Music.
 */
#include "platform/media/MusicFolder.h"

#include "platform/foundation/UserDirs.h"

namespace zvp {

namespace {
constexpr std::string_view kKey = "XDG_MUSIC_DIR";
}  // namespace

std::optional<std::filesystem::path> musicFolderFromUserDirs(std::string_view text,
                                                             const std::filesystem::path& home) {
    // No fallback name goes in here: the caller must be able to tell that the text names no
    // folder.
    return userDirFromUserDirs(text, kKey, home);
}

std::filesystem::path musicFolderFor(const std::filesystem::path& home, const std::filesystem::path& configHome) {
    return userDirFor(kKey, "Music", home, configHome);
}

std::filesystem::path defaultMusicFolder() { return userDir(kKey, "Music"); }

}  // namespace zvp
