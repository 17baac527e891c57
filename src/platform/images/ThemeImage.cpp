/*
 * Turns picture bytes into a theme image by decoding them at a covering size, then scaling and
 * cropping; a failed decode is returned unchanged.
 */
#include "platform/images/ThemeImage.h"

#include "platform/images/Resample.h"

namespace zvp {

Pixmap cropImage(const Pixmap& picture) { return scaleToFill(picture, kThemeImageWidth, kThemeImageHeight); }

ImageResult makeThemeImage(std::string_view bytes) {
    ImageResult result = decodeImage(bytes, DecodeSize::covering(kThemeImageWidth, kThemeImageHeight));
    if (result.ok()) result.image = cropImage(result.image);
    return result;
}

}  // namespace zvp
