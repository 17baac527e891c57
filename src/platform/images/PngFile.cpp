#include "platform/images/PngFile.h"

#include "platform/foundation/AtomicFile.h"

#include <SDL.h>
#include <SDL_image.h>

namespace zvp {

namespace {

// An SDL stream that appends what is written to a string.
SDL_RWops* memoryWriter(std::string* bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = bytes;
    rw->size = [](SDL_RWops* self) -> Sint64 { return Sint64(static_cast<std::string*>(self->hidden.unknown.data1)->size()); };
    rw->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
        // The encoder only asks where it is.
        if (whence != RW_SEEK_CUR) return SDL_SetError("a memory writer cannot seek");
        return Sint64(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

}  // namespace

bool encodePng(SDL_Surface* surface, std::string* bytes, std::string* error) {
    bytes->clear();
    SDL_RWops* writer = memoryWriter(bytes);
    if (!writer || IMG_SavePNG_RW(surface, writer, 1) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    return true;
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
