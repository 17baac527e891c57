// The picture header and decoder alone: the bytes are a picture file. Its
// header is read and walked, and the bytes are decoded through the guarded
// entry every import uses (decodeImage: the magic bytes, the size caps, the
// decoder within its memory budget, the orientation), at its full size and
// at the size the photo picker's thumbnail needs, which is then made. No
// files: many times faster than image_import.cpp, which also crops, writes,
// lists and reads back the theme file.
//
// What must hold: a picture the header refuses is refused by the decoder
// too, a refusal says why, and a decoded picture has whole pixels and is
// no larger than its header declares (once turned upright).
#include "platform/images/ImageDecoder.h"
#include "platform/images/ImageHeader.h"
#include "platform/images/PictureLoader.h"
#include "platform/images/Resample.h"

#include <cassert>
#include <cstdint>
#include <string_view>
#include <utility>

namespace {

// Decodes at the size asked for and checks what came out; whether it decoded.
bool decodesSoundly(std::string_view bytes, const zvp::HeaderResult& head, zvp::DecodeSize size) {
    const zvp::ImageResult decoded = zvp::decodeImage(bytes, size);
    if (!decoded.ok()) {
        assert(!decoded.error.message.empty() && "a refused picture says why");
        return false;
    }
    assert(head.ok() && "a picture the header refuses was decoded");
    const zvp::Pixmap& image = decoded.image;
    assert(image.width > 0 && image.height > 0 &&
           image.rgba.size() == size_t(image.width) * size_t(image.height) * 4 && "a decoded picture of broken pixels");
    int width = head.header->width, height = head.header->height;
    if (head.header->orientation >= 5) std::swap(width, height);  // the EXIF orientations that turn it a quarter
    assert(image.width <= width && image.height <= height && "a picture decoded larger than its header declares");
    if (size.coverWidth > 0) {
        const zvp::Pixmap thumbnail = zvp::makeThumbnail(image, size.coverWidth);
        assert(thumbnail.width == size.coverWidth && thumbnail.height == size.coverHeight &&
               "a thumbnail that is not its square");
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const zvp::HeaderResult head = zvp::readImageHeader(bytes);
    constexpr int kSide = zvp::PictureLoader::kThumbnailPixels;
    decodesSoundly(bytes, head, zvp::DecodeSize::full());
    decodesSoundly(bytes, head, zvp::DecodeSize::covering(kSide, kSide));
    return 0;
}
