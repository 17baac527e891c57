// Where the user keeps pictures, and the picture files in it: the photo
// picker's grid. XDG_PICTURES_DIR of user-dirs.dirs, else ~/Pictures.
//
// The listing walks the folder and the folders in it (links followed, each
// folder read once, names starting with a dot passed over), keeps regular
// files whose names end in a picture extension, and puts the newest first,
// as a photo roll does. Whether a file really is a picture is decided when
// it is read (by its bytes), not here.
//
// Thread contract: pure functions of their arguments and the file system;
// any thread (the picture loader's worker lists).
#pragma once

#include <atomic>
#include <filesystem>
#include <vector>

namespace zvp {

std::filesystem::path defaultPicturesFolder();

// .png, .jpg, .jpeg, .jpe, .webp, in any case.
bool hasPictureExtension(const std::filesystem::path& file);

// At most kMaxListedPictures files, newest first; stops early when *stop is set.
inline constexpr size_t kMaxListedPictures = 20'000;
std::vector<std::filesystem::path> listPictureFiles(const std::filesystem::path& folder,
                                                    const std::atomic<bool>* stop = nullptr);

}  // namespace zvp
