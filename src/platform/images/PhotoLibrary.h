// Where the photo picker finds the user's pictures and how it reads them:
// the pictures folder (--pictures DIR, else defaultPicturesFolder()) and
// the picture loader's mode, Inline in headless runs so that a script sees
// the same screen on every run.
#pragma once

#include "platform/images/PictureLoader.h"

#include <filesystem>

namespace zvp {

struct PhotoLibrary {
    std::filesystem::path folder;
    PictureLoader::Mode loading = PictureLoader::Mode::Background;
};

}  // namespace zvp
