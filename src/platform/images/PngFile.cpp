#include "platform/images/PngFile.h"

#include "platform/foundation/AtomicFile.h"

#include <SDL.h>
#include <png.h>

#include <vector>

namespace zvp {

namespace {

void appendToString(png_structp png, png_bytep data, size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void flushNothing(png_structp) {}

// libpng reports an error by jumping back to the setjmp of the encoder,
// with the reason kept where the error pointer says.
[[noreturn]] void failEncoding(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Writes the rows of an RGBA32 or RGB24 surface into *bytes. No object with
// a destructor is made between the setjmp and the end of the writing.
bool writePng(SDL_Surface* pixels, bool alpha, std::string* bytes, std::string* why) {
    std::vector<png_bytep> rows(size_t(pixels->h));
    for (int y = 0; y < pixels->h; ++y)
        rows[size_t(y)] = static_cast<png_bytep>(pixels->pixels) + size_t(y) * size_t(pixels->pitch);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, why, failEncoding, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    volatile bool written = false;
    if (!info) {
        *why = "out of memory";
    } else if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, bytes, appendToString, flushNothing);
        png_set_IHDR(png, info, png_uint_32(pixels->w), png_uint_32(pixels->h), 8,
                     alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, info);
        written = true;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    return written;
}

}  // namespace

bool encodePng(SDL_Surface* surface, std::string* bytes, std::string* error) {
    bytes->clear();
    // A surface with an alpha channel keeps it; an opaque one is written as RGB.
    const bool alpha = SDL_ISPIXELFORMAT_ALPHA(surface->format->format);
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(surface, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0);
    if (!pixels) {
        if (error) *error = SDL_GetError();
        return false;
    }
    std::string why;
    const bool written = writePng(pixels, alpha, bytes, &why);
    SDL_FreeSurface(pixels);
    if (!written) {
        bytes->clear();
        if (error) *error = why;
    }
    return written;
}

bool savePng(SDL_Surface* surface, const std::string& path, std::string* error) {
    std::string bytes, why;
    if (!encodePng(surface, &bytes, &why)) {
        if (error) *error = "cannot encode " + path + ": " + why;
        return false;
    }
    return writeWholeFile(path, bytes, error);
}

}  // namespace zvp
