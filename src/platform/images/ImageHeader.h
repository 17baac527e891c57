// What a picture file is, told from its bytes before any pixel is decoded:
// the format by its magic bytes (never by the file's name), the size its
// header declares, whether the file holds the whole picture, and the EXIF
// orientation. A picture larger than the limits below is refused here, so
// that no decoder ever allocates for it.
//
// Pure functions of their arguments; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zvp {

// Limits on pictures that come from outside the program.
inline constexpr size_t kMaxImageFileBytes = 64 * 1024 * 1024;
inline constexpr int kMaxImageSide = 16384;
inline constexpr uint64_t kMaxImagePixels = 100'000'000;

enum class ImageFormat { Png, Jpeg, Webp };

enum class ImageProblem {
    None,
    Unreadable,     // the file cannot be opened or read, or is not a regular file
    FileTooLarge,   // the file is over kMaxImageFileBytes
    NotAnImage,     // no format the program reads (an empty file, text named .png)
    TooManyPixels,  // the header declares more than kMaxImageSide a side or kMaxImagePixels
    Truncated,      // the file ends before the picture does
    Corrupt,        // the structure or the pixel data is broken
    Unsupported,    // a kind of PNG, JPEG or WebP the decoders do not read (an animation, 12-bit JPEG)
    OutOfMemory,    // decoding would take more memory than a picture may, or memory ran out
};

struct ImageError {
    ImageProblem problem = ImageProblem::None;
    std::string message;  // one sentence for the user, e.g. "The file ends before the picture does."
};

struct ImageHeader {
    ImageFormat format = ImageFormat::Png;
    int width = 0;  // as stored, before the orientation is applied
    int height = 0;
    int orientation = 1;  // EXIF orientation 1..8; 1 when the file has none
};

struct HeaderResult {
    std::optional<ImageHeader> header;  // set when the file can be decoded
    ImageError error;                   // why not, otherwise
    bool ok() const { return header.has_value(); }
};

// Reads the header and walks the structure of a PNG, JPEG or WebP file:
// PNG chunks up to IEND, JPEG segments and scans up to EOI, the WebP RIFF
// container. Any bytes after the end of the picture are ignored.
HeaderResult readImageHeader(std::string_view bytes);

// The error for a problem, with its sentence for the user.
ImageError imageError(ImageProblem problem);

// The orientation tag (0x0112) of an EXIF block that starts with its TIFF
// header ("II*\0" or "MM\0*"), or 1 when it has none or none that counts.
int exifOrientation(std::string_view tiff);

}  // namespace zvp
