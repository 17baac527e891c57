// Scaling and turning pictures held as pixels. Shrinking averages every
// source pixel under an output pixel (by the area it covers), so a photo
// made small keeps its detail instead of sparkling; enlarging interpolates
// between the four nearest pixels. Colours are mixed with their alpha
// applied, so transparent pixels lend no colour to their neighbours.
//
// Pure functions; any thread.
#pragma once

#include "platform/images/Pixmap.h"

#include <cstdint>
#include <map>
#include <vector>

namespace zvp {

// A part of a picture in its pixels; it may be fractional and may reach past
// the picture's edges (what lies outside is transparent).
struct PixelRegion {
    double x = 0, y = 0, width = 0, height = 0;
};

// The region of source drawn into a width x height picture. An empty source
// or region gives a transparent picture.
Pixmap resampleRegion(const Pixmap& source, PixelRegion region, int width, int height);

// The same scaling for a picture that arrives a row at a time, top to
// bottom, as a decoder gives it: only the output and the few rows still
// being summed are held, never the whole source. A region that is the whole
// source at its own size is copied as it is.
class RowResampler {
public:
    // region of a sourceWidth x sourceHeight picture, drawn into width x height.
    RowResampler(int sourceWidth, int sourceHeight, PixelRegion region, int width, int height);

    // Whether row y of the source counts for the output at all.
    bool needsRow(int y) const { return y >= firstRow_ && y <= lastRow_; }
    int firstRow() const { return firstRow_; }
    int lastRow() const { return lastRow_; }
    // Row y of the source (sourceWidth RGBA pixels); rows come in order.
    void addRow(int y, const uint8_t* rgba);
    // The output; what no source row reached is transparent.
    Pixmap take() { return std::move(out_); }

private:
    // Which source pixels make one output pixel along one axis, and how
    // much each counts.
    struct Taps {
        std::vector<int> first;     // per output pixel: the first source pixel
        std::vector<int> count;     // per output pixel: how many follow
        std::vector<size_t> start;  // per output pixel: where its weights begin
        std::vector<float> weights;
    };
    static Taps tapsFor(double origin, double length, int outCount, int sourceCount);
    void finishRow(int j, const std::vector<float>& sum);

    int sourceWidth_;
    bool copy_;  // the output is the source as it is
    Taps columns_, rows_;
    int firstRow_ = 0, lastRow_ = -1;  // the source rows any output row uses
    int nextOutput_ = 0;               // output rows above it are done
    std::map<int, std::vector<float>> sums_;  // output rows being summed
    std::vector<float> filtered_;              // the latest source row, filtered along x
    Pixmap out_;
};

// The source scaled to fill width x height, keeping its shape, centred, with
// what lies outside cut off.
Pixmap scaleToFill(const Pixmap& source, int width, int height);

// The picture as it is meant to be seen, for an EXIF orientation (1..8) of
// the pixels as stored: mirrored and/or turned by quarter turns.
Pixmap applyOrientation(Pixmap stored, int orientation);

}  // namespace zvp
