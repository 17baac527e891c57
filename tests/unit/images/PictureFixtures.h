// Picture files the import must survive, made with the codec libraries in
// the test itself: JPEGs in every colour space and scan layout (JpegWriter.h), PNGs of
// 100 megapixels that take a few hundred kilobytes, and WebPs, lossy and
// lossless, down to a hand-written lossless stream of any size that holds
// no data at all.
#pragma once

#include "ImageTestSupport.h"
#include "JpegWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <png.h>
#include <webp/encode.h>

namespace zvp::test {

// A width x height JPEG whose pixel (x, y) is colour(x, y). CMYK files take
// their inks from the colours (red is magenta and yellow ink).
inline std::string jpegOf(int width, int height, const std::function<Rgba(int x, int y)>& colour,
                          JpegOptions options = {}) {
    const bool cmyk = options.colours != JpegColours::YCbCr;
    const bool inverted = options.colours == JpegColours::AdobeCmyk || options.colours == JpegColours::AdobeYcck;
    return writeJpeg(width, height, options, [&](int y, uint8_t* row) {
        for (int x = 0; x < width; ++x) {
            const Rgba from = colour(x, y);
            if (!cmyk) {
                std::copy(from.begin(), from.begin() + 3, row + size_t(x) * 3);
                continue;
            }
            const uint8_t k = uint8_t(255 - std::max({from[0], from[1], from[2]}));
            auto ink = [k](uint8_t c) { return k == 255 ? uint8_t(0) : uint8_t((255 - c - k) * 255 / (255 - k)); };
            const uint8_t inks[4] = {ink(from[0]), ink(from[1]), ink(from[2]), k};
            for (int n = 0; n < 4; ++n) row[size_t(x) * 4 + size_t(n)] = inverted ? uint8_t(255 - inks[n]) : inks[n];
        }
    });
}

inline std::string jpegOf(const Pixmap& picture, JpegOptions options = {}) {
    return jpegOf(picture.width, picture.height, [&](int x, int y) { return pixel(picture, x, y); }, options);
}

// The CRC of a PNG chunk (ISO 3309, as the PNG specification gives it).
inline uint32_t pngCrc(const std::string& bytes, size_t from, size_t length) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = from; i < from + length; ++i) {
        crc ^= uint8_t(bytes[i]);
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

// A width x height PNG of 8-bit gray zeros, compressed as hard as zlib can:
// 100 megapixels take under 400 KB. The header may call it interlaced; its
// data is then not a real interlaced picture, which only a decoder that
// goes as far as the rows finds out.
inline std::string zeroPng(int width, int height, bool interlacedHeader = false) {
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        ADD_FAILURE() << "libpng could not write the picture";
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, size_t length) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    const std::vector<uint8_t> row(size_t(width), 0);
    for (int y = 0; y < height; ++y) png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    if (interlacedHeader) {
        // The interlace byte of IHDR, and the chunk's CRC made to match.
        bytes[8 + 8 + 12] = 1;
        const uint32_t crc = pngCrc(bytes, 12, 17);
        for (int k = 0; k < 4; ++k) bytes[29 + size_t(k)] = char(crc >> (24 - 8 * k));
    }
    return bytes;
}

inline std::string riffWebp(const std::string& chunkType, const std::string& data) {
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    std::string body = "WEBP" + chunkType + le32(uint32_t(data.size())) + data;
    if (body.size() % 2) body += '\0';
    return "RIFF" + le32(uint32_t(body.size())) + body;
}

// A lossless WebP of one colour at any size in a few bytes: five prefix
// codes of one symbol each, so that every pixel takes no bits at all.
inline std::string oneColourLosslessWebp(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<bool> bits;
    auto put = [&](uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bits.push_back((value >> i) & 1);
    };
    put(uint32_t(width - 1), 14);
    put(uint32_t(height - 1), 14);
    put(0, 1);  // no alpha
    put(0, 3);  // version 0
    put(0, 1);  // no transform
    put(0, 1);  // no colour cache
    put(0, 1);  // one group of prefix codes
    for (uint8_t symbol : {g, r, b, uint8_t(255), uint8_t(0)}) {  // green, red, blue, alpha, distance
        put(1, 1);  // a simple code
        put(0, 1);  // of one symbol
        put(1, 1);  // written in eight bits
        put(symbol, 8);
    }
    std::string data = "\x2F";
    for (size_t i = 0; i < bits.size(); i += 8) {
        uint8_t byte = 0;
        for (size_t k = 0; k < 8 && i + k < bits.size(); ++k) byte |= uint8_t(bits[i + k]) << k;
        data += char(byte);
    }
    return riffWebp("VP8L", data);
}

inline std::string webpOf(const Pixmap& picture, bool lossless) {
    uint8_t* out = nullptr;
    const size_t size =
        lossless ? WebPEncodeLosslessRGBA(picture.rgba.data(), picture.width, picture.height, picture.width * 4, &out)
                 : WebPEncodeRGBA(picture.rgba.data(), picture.width, picture.height, picture.width * 4, 90, &out);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    WebPFree(out);
    return bytes;
}

}  // namespace zvp::test
