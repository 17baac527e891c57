/*
 * Turns picture bytes into an upright RGBA pixmap in stages: the size cap, the header check, the
 * SDL_image decode, a comparison of the decoded size with the header, a copy into the result and
 * the EXIF turn. A stage that fails ends the call with an error value. readImageFile feeds
 * decodeImage from disk and words the read errors for the user.
 */
#include "platform/images/ImageDecoder.h"

#include "platform/foundation/BoundedRead.h"
#include "platform/images/Resample.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cctype>

namespace zvp {

namespace {

// An empty message keeps the standard sentence that imageError gives for the problem.
ImageResult failed(ImageProblem problem, std::string message = {}) {
    ImageResult result;
    result.error = imageError(problem);
    if (!message.empty()) result.error.message = std::move(message);
    return result;
}

const char* sdlImageType(ImageFormat format) {
    switch (format) {
        case ImageFormat::Png: return "PNG";
        case ImageFormat::Jpeg: return "JPG";
        case ImageFormat::Webp: return "WEBP";
    }
    return "";
}

}  // namespace

ImageResult decodeImage(std::string_view bytes) {
    if (bytes.size() > kMaxImageFileBytes) return failed(ImageProblem::FileTooLarge);
    const HeaderResult head = readImageHeader(bytes);
    if (!head.ok()) {
        ImageResult result;
        result.error = head.error;
        return result;
    }
    const ImageHeader& header = *head.header;

    // The cast to int cannot overflow, since anything over 64 MB was refused above. The stream
    // reads bytes in place, so they must outlive the decode.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!stream) return failed(ImageProblem::Unreadable);
    // The 1 hands the stream to SDL_image, which closes it on failure too, so no path below frees
    // it.
    SDL_Surface* decoded = IMG_LoadTyped_RW(stream, 1, sdlImageType(header.format));
    if (!decoded) return failed(ImageProblem::Corrupt);
    // The decoder must agree with the header the limits were checked on.
    if (decoded->w != header.width || decoded->h != header.height) {
        SDL_FreeSurface(decoded);
        return failed(ImageProblem::Corrupt);
    }

    // Straight into the result's pixels: one copy of the picture besides the
    // decoder's. The copy starts transparent, so a colour key's pixels
    // (skipped by the blit) come out transparent.
    ImageResult result;
    Pixmap& image = result.image;
    image.width = decoded->w;
    image.height = decoded->h;
    image.rgba.assign(size_t(image.width) * size_t(image.height) * 4, 0);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.width, image.height, 32,
                                                             image.width * 4, SDL_PIXELFORMAT_RGBA32);
    // Without SDL_BLENDMODE_NONE an alpha picture would be blended onto the transparent target: a
    // red of 200 at alpha 128 would be stored as about 100.
    const bool copied = target && SDL_SetSurfaceBlendMode(decoded, SDL_BLENDMODE_NONE) == 0 &&
                        SDL_BlitSurface(decoded, nullptr, target, nullptr) == 0;
    // target only borrows the memory of image.rgba, so freeing it leaves the pixels in place.
    if (target) SDL_FreeSurface(target);
    SDL_FreeSurface(decoded);
    if (!copied) return failed(ImageProblem::Corrupt);
    image = applyOrientation(std::move(image), header.orientation);
    return result;
}

ImageResult readImageFile(const std::filesystem::path& file) {
    const FileText content = readBoundedFile(file, kMaxImageFileBytes);
    if (content.tooLarge) return failed(ImageProblem::FileTooLarge);
    if (content.status == FileText::Status::Missing) return failed(ImageProblem::Unreadable, "The file is not there.");
    if (!content.ok()) {
        // The reason without the path in front ("is not a regular file").
        std::string why = content.error;
        // For the file /p/a, "/p/a: is not a regular file" becomes "The file is not a regular
        // file.", and "/p/a: Permission denied" becomes "The file cannot be read: permission
        // denied."
        const std::string named = file.string() + ": ";
        if (why.rfind(named, 0) == 0) why.erase(0, named.size());
        if (why.rfind("is ", 0) == 0) return failed(ImageProblem::Unreadable, "The file " + why + ".");
        if (!why.empty()) why[0] = char(std::tolower(static_cast<unsigned char>(why[0])));
        return failed(ImageProblem::Unreadable, "The file cannot be read: " + why + ".");
    }
    return decodeImage(content.text);
}

}  // namespace zvp
