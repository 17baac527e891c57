// Pictures for the image tests: pixmaps of coloured blocks, their PNG and
// JPEG files made by SDL_image, EXIF blocks to put in a JPEG, and a scratch
// folder per test.
#pragma once

#include "platform/ui/ImageView.h"
#include "platform/images/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace zvp::test {

using Rgba = std::array<uint8_t, 4>;

// A w x h picture whose pixel (x, y) is colour(x, y).
inline Pixmap paint(int w, int h, const std::function<Rgba(int x, int y)>& colour) {
    Pixmap p;
    p.width = w;
    p.height = h;
    p.rgba.resize(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba c = colour(x, y);
            std::copy(c.begin(), c.end(), p.rgba.begin() + (ptrdiff_t(y) * w + x) * 4);
        }
    return p;
}

inline Rgba pixel(const Pixmap& p, int x, int y) {
    const auto* at = &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
    return {at[0], at[1], at[2], at[3]};
}

// Whether a pixel is within tolerance of a colour, for lossy files.
inline ::testing::AssertionResult near(const Pixmap& p, int x, int y, Rgba want, int tolerance) {
    const Rgba got = pixel(p, x, y);
    for (int k = 0; k < 4; ++k)
        if (std::abs(int(got[size_t(k)]) - int(want[size_t(k)])) > tolerance)
            return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << int(got[0]) << ", "
                                                 << int(got[1]) << ", " << int(got[2]) << ", " << int(got[3]) << ")";
    return ::testing::AssertionSuccess();
}

inline SDL_Surface* surfaceOf(Pixmap& p) {
    return SDL_CreateRGBSurfaceWithFormatFrom(p.rgba.data(), p.width, p.height, 32, p.width * 4,
                                              SDL_PIXELFORMAT_RGBA32);
}

inline std::string pngBytes(Pixmap p) {
    SDL_Surface* s = surfaceOf(p);
    std::string bytes, error;
    EXPECT_TRUE(s && encodePng(s, &bytes, &error)) << error;
    SDL_FreeSurface(s);
    return bytes;
}

inline std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string jpegBytes(Pixmap p, const std::filesystem::path& scratch) {
    SDL_Surface* s = surfaceOf(p);
    EXPECT_EQ(IMG_SaveJPG(s, scratch.c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    return readAll(scratch);
}

// A JPEG with an APP1 EXIF block right after SOI carrying orientation.
inline std::string withExifOrientation(const std::string& jpeg, int orientation) {
    std::string tiff("MM\0*\0\0\0\x08", 8);                        // big-endian, IFD0 at 8
    tiff += std::string("\0\x01", 2);                               // one entry
    tiff += std::string("\x01\x12\0\x03\0\0\0\x01", 8);            // orientation, SHORT, count 1
    tiff += char(0), tiff += char(orientation), tiff += std::string(2, '\0');
    tiff += std::string(4, '\0');                                   // no next IFD
    const std::string payload = std::string("Exif\0\0", 6) + tiff;
    const size_t length = payload.size() + 2;
    std::string segment = "\xFF\xE1";
    segment += char(length >> 8), segment += char(length & 0xFF);
    return jpeg.substr(0, 2) + segment + payload + jpeg.substr(2);
}

struct ScratchFolder : ::testing::Test {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("zvp-images-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

}  // namespace zvp::test
