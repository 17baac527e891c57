// A custom theme's picture: any picture scaled to fill the battery's skin
// area, 272 x 143 pixels (one pixel per point), centred, with what overflows
// cut off evenly on both sides.
//
// Pure functions; any thread.
#pragma once

#include "platform/images/ImageDecoder.h"

#include <string_view>

namespace zvp {

inline constexpr int kThemeImageWidth = 272;
inline constexpr int kThemeImageHeight = 143;

// The picture scaled by the larger of 272 / w and 143 / h, drawn at
// ((272 - s w) / 2, (143 - s h) / 2) on a 272 x 143 canvas.
Pixmap cropImage(const Pixmap& picture);

// The bytes of a picture file decoded through the guards of decodeImage(),
// just large enough to cover the theme, and cropped to it: the whole import
// except the file system and the move-and-scale step, as one plain
// function (for tests and fuzzing).
ImageResult makeThemeImage(std::string_view bytes);

}  // namespace zvp
