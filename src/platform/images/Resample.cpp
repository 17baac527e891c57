#include "platform/images/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace zvp {

namespace {

// One source row filtered along x: premultiplied RGBA floats per output column.
void filterRow(const uint8_t* pixels, const std::vector<int>& first, const std::vector<int>& count,
               const std::vector<size_t>& start, const std::vector<float>& weights, std::vector<float>& row) {
    const size_t width = first.size();
    for (size_t i = 0; i < width; ++i) {
        float r = 0, g = 0, b = 0, a = 0;
        const float* w = weights.data() + start[i];
        const uint8_t* p = pixels + size_t(first[i]) * 4;
        for (int k = 0; k < count[i]; ++k, p += 4) {
            const float alpha = p[3] * w[k];
            r += p[0] * alpha;
            g += p[1] * alpha;
            b += p[2] * alpha;
            a += alpha;
        }
        float* out = row.data() + i * 4;
        out[0] = r / 255;
        out[1] = g / 255;
        out[2] = b / 255;
        out[3] = a;
    }
}

// Rounded to the nearest: the value is never negative here.
uint8_t toByte(float v) { return uint8_t(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

}  // namespace

// Weights are shares of the output pixel's footprint, so an output pixel
// half over the picture's edge is half transparent.
RowResampler::Taps RowResampler::tapsFor(double origin, double length, int outCount, int sourceCount) {
    Taps taps;
    taps.first.resize(size_t(outCount));
    taps.count.resize(size_t(outCount));
    taps.start.resize(size_t(outCount));
    const double step = length / outCount;
    for (int i = 0; i < outCount; ++i) {
        const double a = origin + i * step, b = a + step;
        taps.start[size_t(i)] = taps.weights.size();
        int first = 0, count = 0;
        if (step >= 1 - 1e-9) {
            // Shrinking (or 1:1): every source pixel under the footprint, by its share.
            const int lo = std::max(0, int(std::floor(a))), hi = std::min(sourceCount, int(std::ceil(b)));
            first = lo;
            for (int p = lo; p < hi; ++p) {
                const double share = std::min(b, double(p + 1)) - std::max(a, double(p));
                taps.weights.push_back(float(std::max(0.0, share) / step));
                ++count;
            }
        } else {
            // Enlarging: between the two pixels nearest the footprint's centre.
            const double centre = (a + b) / 2;
            if (centre >= 0 && centre <= sourceCount) {
                const double at = centre - 0.5;
                const int p0 = int(std::floor(at));
                const float t = float(at - p0);
                first = std::clamp(p0, 0, sourceCount - 1);
                const int p1 = std::clamp(p0 + 1, 0, sourceCount - 1);
                if (p1 == first) {
                    taps.weights.push_back(1);
                    count = 1;
                } else {
                    taps.weights.push_back(1 - t);
                    taps.weights.push_back(t);
                    count = 2;
                }
            }
        }
        taps.first[size_t(i)] = first;
        taps.count[size_t(i)] = count;
    }
    return taps;
}

RowResampler::RowResampler(int sourceWidth, int sourceHeight, PixelRegion region, int width, int height)
    : sourceWidth_(sourceWidth),
      copy_(width == sourceWidth && height == sourceHeight && region.x == 0 && region.y == 0 &&
            region.width == sourceWidth && region.height == sourceHeight) {
    if (width <= 0 || height <= 0) return;
    out_.width = width;
    out_.height = height;
    out_.rgba.assign(size_t(width) * size_t(height) * 4, 0);
    if (sourceWidth <= 0 || sourceHeight <= 0 || !(region.width > 0) || !(region.height > 0)) return;
    if (copy_) {
        firstRow_ = 0;
        lastRow_ = sourceHeight - 1;
        return;
    }
    columns_ = tapsFor(region.x, region.width, width, sourceWidth);
    rows_ = tapsFor(region.y, region.height, height, sourceHeight);
    firstRow_ = sourceHeight;
    for (int j = 0; j < height; ++j) {
        if (rows_.count[size_t(j)] == 0) continue;
        firstRow_ = std::min(firstRow_, rows_.first[size_t(j)]);
        lastRow_ = std::max(lastRow_, rows_.first[size_t(j)] + rows_.count[size_t(j)] - 1);
    }
    filtered_.resize(size_t(width) * 4);
}

void RowResampler::addRow(int y, const uint8_t* rgba) {
    if (!needsRow(y)) return;
    if (copy_) {
        std::memcpy(out_.rgba.data() + size_t(y) * size_t(out_.width) * 4, rgba, size_t(sourceWidth_) * 4);
        return;
    }
    filterRow(rgba, columns_.first, columns_.count, columns_.start, columns_.weights, filtered_);
    // The output rows whose footprints reach row y: their first rows only
    // grow downwards, so they follow the rows already done.
    for (int j = nextOutput_; j < out_.height && rows_.first[size_t(j)] <= y; ++j) {
        const int first = rows_.first[size_t(j)], count = rows_.count[size_t(j)];
        if (y >= first + count) continue;  // done before row y (or fed by no row)
        std::vector<float>& sum = sums_[j];
        if (sum.empty()) sum.assign(filtered_.size(), 0.0f);
        const float w = rows_.weights[rows_.start[size_t(j)] + size_t(y - first)];
        for (size_t n = 0; n < sum.size(); ++n) sum[n] += filtered_[n] * w;
        if (y == first + count - 1) {
            finishRow(j, sum);
            sums_.erase(j);
        }
    }
    while (nextOutput_ < out_.height &&
           (rows_.count[size_t(nextOutput_)] == 0 ||
            rows_.first[size_t(nextOutput_)] + rows_.count[size_t(nextOutput_)] - 1 <= y))
        ++nextOutput_;
}

void RowResampler::finishRow(int j, const std::vector<float>& sum) {
    uint8_t* line = out_.rgba.data() + size_t(j) * size_t(out_.width) * 4;
    for (int i = 0; i < out_.width; ++i) {
        const float* s = sum.data() + size_t(i) * 4;
        const float alpha = s[3];
        if (alpha <= 0.001f) continue;  // transparent stays all zero
        uint8_t* p = line + size_t(i) * 4;
        p[0] = toByte(s[0] * 255 / alpha);
        p[1] = toByte(s[1] * 255 / alpha);
        p[2] = toByte(s[2] * 255 / alpha);
        p[3] = toByte(alpha);
    }
}

Pixmap resampleRegion(const Pixmap& source, PixelRegion region, int width, int height) {
    const bool usable = source.width > 0 && source.height > 0 &&
                        source.rgba.size() >= size_t(source.width) * size_t(source.height) * 4;
    RowResampler rows(usable ? source.width : 0, usable ? source.height : 0, region, width, height);
    for (int y = rows.firstRow(); y <= rows.lastRow(); ++y)
        rows.addRow(y, source.rgba.data() + size_t(y) * size_t(source.width) * 4);
    return rows.take();
}

Pixmap scaleToFill(const Pixmap& source, int width, int height) {
    if (source.width <= 0 || source.height <= 0) return resampleRegion(source, {}, width, height);
    // The larger of the two scales fills both sides; the other side overflows
    // and is cut evenly on both ends.
    const float sx = float(width) / float(source.width), sy = float(height) / float(source.height);
    const double s = sx > sy ? sx : sy;
    const double shownWidth = width / s, shownHeight = height / s;
    return resampleRegion(source, {(source.width - shownWidth) / 2, (source.height - shownHeight) / 2, shownWidth,
                                   shownHeight},
                          width, height);
}

Pixmap applyOrientation(Pixmap stored, int orientation) {
    if (orientation < 2 || orientation > 8) return stored;
    const int w = stored.width, h = stored.height;
    const bool turned = orientation >= 5;  // a quarter turn swaps the sides
    Pixmap out;
    out.width = turned ? h : w;
    out.height = turned ? w : h;
    out.rgba.resize(stored.rgba.size());
    for (int v = 0; v < out.height; ++v) {
        for (int u = 0; u < out.width; ++u) {
            int x = u, y = v;
            switch (orientation) {
                case 2: x = w - 1 - u; y = v; break;          // mirrored left to right
                case 3: x = w - 1 - u; y = h - 1 - v; break;  // half a turn
                case 4: x = u; y = h - 1 - v; break;          // mirrored top to bottom
                case 5: x = v; y = u; break;                  // mirrored along the diagonal
                case 6: x = v; y = h - 1 - u; break;          // to be turned a quarter clockwise
                case 7: x = w - 1 - v; y = h - 1 - u; break;  // mirrored along the other diagonal
                case 8: x = w - 1 - v; y = u; break;          // to be turned a quarter anticlockwise
            }
            std::memcpy(&out.rgba[(size_t(v) * size_t(out.width) + size_t(u)) * 4],
                        &stored.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4], 4);
        }
    }
    return out;
}

}  // namespace zvp
