// The guarded way into the program for a picture from outside: a file the
// user picked or dropped, a stored skin path, a theme file. The file is
// opened without blocking and read only when it is a regular file of at
// most 64 MB (a FIFO, a device, a folder are refused unread); the format is
// told by its magic bytes; the size its header declares is checked against
// the limits before any pixel is decoded; a truncated or damaged file (one
// its decoder warns about) is an error value, never a crash; the EXIF
// orientation is applied.
//
// A picture is decoded only as large as the caller needs it (JPEG with the
// decoder's own scaling, PNG a row at a time into the smaller picture, WebP
// with its decoder's scaling), and within a memory budget: a decode that
// would need more is refused with a sentence, and running out of memory is
// an error value too, never an abort. So any picture within the limits
// costs at most the file and kDecodeBudgetBytes.
//
// Pure functions of their arguments and the file they read; any thread
// (each decode has a decoder of its own).
#pragma once

#include "platform/images/ImageHeader.h"
#include "platform/images/Pixmap.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace zvp {

// The most memory one decode holds at once: the decoder's working memory
// and the decoded picture.
inline constexpr size_t kDecodeBudgetBytes = 128 * 1024 * 1024;

// How large the decoded picture needs to be. It keeps its shape and is
// never made larger than it is stored.
struct DecodeSize {
    // Upright, it just covers coverWidth x coverHeight (both 0: its own size).
    int coverWidth = 0;
    int coverHeight = 0;
    // And it has at most this many pixels (0: no such limit).
    uint64_t mostPixels = 0;

    static DecodeSize full() { return {}; }
    static DecodeSize covering(int width, int height, uint64_t mostPixels = 0) {
        return {width, height, mostPixels};
    }
};

struct ImageResult {
    Pixmap image;      // upright RGBA when ok()
    ImageError error;  // what went wrong otherwise
    bool ok() const { return error.problem == ImageProblem::None; }
};

// The size, as stored, that a picture of header's size decodes to for size.
struct PixelSize {
    int width = 0;
    int height = 0;
};
PixelSize decodedSize(const ImageHeader& header, DecodeSize size);

// Decodes the bytes of a PNG, JPEG or WebP file.
ImageResult decodeImage(std::string_view bytes, DecodeSize size = DecodeSize::full());

// Reads and decodes a picture file, refusing what is not a regular file or
// is over the size limit before reading it.
ImageResult readImageFile(const std::filesystem::path& file, DecodeSize size = DecodeSize::full());

}  // namespace zvp
