// The picture header and decoder alone: the bytes are a picture file. Its
// header is read and walked, and the bytes are decoded through the guarded
// entry every import uses (decodeImage: the magic bytes, the size caps, the
// decoder, the orientation); a picture that decodes is then made into what
// the photo picker shows of it (its thumbnail, the picture shrunk for the
// editing step). No files: many times faster than image_import.cpp, which
// also crops, writes, lists and reads back the theme file.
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const zvp::HeaderResult head = zvp::readImageHeader(bytes);
    const zvp::ImageResult decoded = zvp::decodeImage(bytes);
    if (!decoded.ok()) {
        assert(!decoded.error.message.empty() && "a refused picture says why");
        return 0;
    }
    assert(head.ok() && "a picture the header refuses was decoded");

    const zvp::Pixmap& image = decoded.image;
    assert(image.width > 0 && image.height > 0 &&
           image.rgba.size() == size_t(image.width) * size_t(image.height) * 4 && "a decoded picture of broken pixels");
    int width = head.header->width, height = head.header->height;
    if (head.header->orientation >= 5) std::swap(width, height);  // the EXIF orientations that turn it a quarter
    assert(image.width <= width && image.height <= height && "a picture decoded larger than its header declares");

    const zvp::Pixmap thumbnail = zvp::makeThumbnail(image, zvp::PictureLoader::kThumbnailPixels);
    assert(thumbnail.width == zvp::PictureLoader::kThumbnailPixels &&
           thumbnail.height == zvp::PictureLoader::kThumbnailPixels && "a thumbnail that is not its square");
    const zvp::Pixmap editing = zvp::shrinkToFit(image, zvp::PictureLoader::kEditingMaxSide);
    assert(editing.width <= zvp::PictureLoader::kEditingMaxSide &&
           editing.height <= zvp::PictureLoader::kEditingMaxSide && "the picture to edit was not shrunk");
    return 0;
}
