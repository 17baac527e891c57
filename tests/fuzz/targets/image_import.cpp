// A picture a user imports as a theme: the bytes are the picture file. They
// go through the whole import — the guarded decode, the crop to the skin's
// size, the theme file written into Documents — and the file written must
// read back through the same guarded reader as a 272 x 143 picture.
// campaign: timed (each input writes, lists and reads back a theme file, so
// the long campaign gives this target a time rather than a million runs;
// image_decoder.cpp runs the decoders alone to a million)
#include "FuzzHome.h"

#include "platform/images/ThemeFolder.h"
#include "platform/images/ThemeImage.h"

#include <cassert>
#include <cstdint>
#include <string_view>

namespace {

zvp::fuzzing::FuzzHome& scratch() {
    static zvp::fuzzing::FuzzHome home;
    return home;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const zvp::ImageResult theme = zvp::makeThemeImage(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!theme.ok()) {
        assert(!theme.error.message.empty() && "a refused picture says why");
        return 0;
    }
    assert(theme.image.width == zvp::kThemeImageWidth && theme.image.height == zvp::kThemeImageHeight &&
           "an imported picture has the skin's size");

    const std::filesystem::path documents = scratch().freshHome() / "Documents";
    const zvp::ThemeSave saved = zvp::saveThemeImage(documents, theme.image);
    assert(saved.ok() && "a picture that decoded is saved into an empty theme folder");
    const auto listed = zvp::listThemeFiles(documents);
    assert(listed.size() == 1 && listed.front() == saved.file && "the theme folder lists the one file written");
    const zvp::ImageResult back = zvp::readImageFile(saved.file);
    assert(back.ok() && back.image.width == zvp::kThemeImageWidth && back.image.height == zvp::kThemeImageHeight &&
           "a theme file reads back as it was written");
    return 0;
}
