// Scaling and turning pictures held as pixels. Shrinking averages every
// source pixel under an output pixel (by the area it covers), so a photo
// made small keeps its detail instead of sparkling; enlarging interpolates
// between the four nearest pixels. Colours are mixed with their alpha
// applied, so transparent pixels lend no colour to their neighbours.
//
// Pure functions; any thread.
#pragma once

#include "platform/images/Pixmap.h"

namespace zvp {

// A part of a picture in its pixels; it may be fractional and may reach past
// the picture's edges (what lies outside is transparent).
struct PixelRegion {
    double x = 0, y = 0, width = 0, height = 0;
};

// The region of source drawn into a width x height picture. An empty source
// or region gives a transparent picture.
Pixmap resampleRegion(const Pixmap& source, PixelRegion region, int width, int height);

// The source scaled so that it fits within maxSide on both sides, keeping
// its shape; a source that already fits comes back as it is.
Pixmap shrinkToFit(Pixmap source, int maxSide);

// The source scaled to fill width x height, keeping its shape, centred, with
// what lies outside cut off.
Pixmap scaleToFill(const Pixmap& source, int width, int height);

// The picture as it is meant to be seen, for an EXIF orientation (1..8) of
// the pixels as stored: mirrored and/or turned by quarter turns.
Pixmap applyOrientation(Pixmap stored, int orientation);

}  // namespace zvp
