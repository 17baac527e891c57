/*
 * Reads an image file into memory under a size cap, then lets SDL_image decode those bytes.
 */
#include "platform/ui/ImageFile.h"

#include "platform/foundation/BoundedRead.h"

#include <SDL.h>
#include <SDL_image.h>

namespace zvp {

SDL_Surface* decodeImageFile(const std::filesystem::path& file, std::string* error) {
    const FileText bytes = readBoundedFile(file, kMaxImageFileBytes);
    if (!bytes.ok()) {
        *error = bytes.error;
        return nullptr;
    }
    // The final 1 makes SDL_image close the stream, even on failure; bytes must outlive the
    // decoding.
    SDL_Surface* surface = IMG_Load_RW(SDL_RWFromConstMem(bytes.text.data(), int(bytes.text.size())), 1);
    if (!surface) *error = file.string() + ": " + IMG_GetError();
    return surface;
}

}  // namespace zvp
