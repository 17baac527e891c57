// compare_screenshot ACTUAL.png GOLDEN.png
//
// Compares a screenshot of the program with its golden picture: the same
// size, and every channel of every pixel within the tolerance the pixel
// probes of the unit tests use. Exit status 0 when they match, 1 when not
// (with the number of pixels that differ and the first of them), 2 when a
// picture cannot be read.
//
// With ZVP_UPDATE_GOLDEN=1 in the environment the screenshot becomes the
// golden picture instead (exit 0), which is how the pictures under
// tests/golden are made again after a change of what a screen shows:
//
//   ZVP_UPDATE_GOLDEN=1 ./dev test -R golden
//
// then look at every picture that changed before committing it.
#include "unit/PixelTolerance.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// The picture as 8-bit RGBA, or null with a line saying why.
SDL_Surface* loadRgba(const char* path) {
    SDL_Surface* loaded = IMG_Load(path);
    if (!loaded) {
        std::fprintf(stderr, "compare_screenshot: cannot read %s: %s\n", path, IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) std::fprintf(stderr, "compare_screenshot: cannot convert %s: %s\n", path, SDL_GetError());
    return rgba;
}

int update(const char* actual, const char* golden) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(golden).parent_path(), error);
    std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        std::fprintf(stderr, "compare_screenshot: cannot write %s: %s\n", golden, error.message().c_str());
        return 2;
    }
    std::printf("compare_screenshot: %s updated\n", golden);
    return 0;
}

int compare(const char* actual, const char* golden) {
    if (!std::filesystem::exists(golden)) {
        std::fprintf(stderr, "compare_screenshot: no golden picture %s (ZVP_UPDATE_GOLDEN=1 makes it)\n", golden);
        return 1;
    }
    SDL_Surface* shot = loadRgba(actual);
    SDL_Surface* want = loadRgba(golden);
    int status = 2;
    if (shot && want && (shot->w != want->w || shot->h != want->h)) {
        std::fprintf(stderr, "compare_screenshot: %s is %d x %d, its golden picture %s %d x %d\n", actual, shot->w,
                     shot->h, golden, want->w, want->h);
        status = 1;
    } else if (shot && want) {
        long differing = 0;
        for (int y = 0; y < shot->h; ++y) {
            const auto* a = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch;
            const auto* b = static_cast<const Uint8*>(want->pixels) + y * want->pitch;
            for (int x = 0; x < shot->w; ++x) {
                bool same = true;
                for (int k = 0; k < 4; ++k)
                    same = same && std::abs(int(a[x * 4 + k]) - int(b[x * 4 + k])) <= zvp::test::kChannelTolerance;
                if (!same && differing++ == 0)
                    std::fprintf(stderr, "compare_screenshot: %s differs from %s first at (%d, %d): %d %d %d %d, not %d %d %d %d\n",
                                 actual, golden, x, y, a[x * 4], a[x * 4 + 1], a[x * 4 + 2], a[x * 4 + 3], b[x * 4],
                                 b[x * 4 + 1], b[x * 4 + 2], b[x * 4 + 3]);
            }
        }
        if (differing > 0)
            std::fprintf(stderr, "compare_screenshot: %ld pixels differ by more than %d in a channel\n", differing,
                         zvp::test::kChannelTolerance);
        status = differing == 0 ? 0 : 1;
    }
    if (shot) SDL_FreeSurface(shot);
    if (want) SDL_FreeSurface(want);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: compare_screenshot ACTUAL.png GOLDEN.png\n");
        return 2;
    }
    const char* updating = std::getenv("ZVP_UPDATE_GOLDEN");
    if (updating && std::strcmp(updating, "1") == 0) return update(argv[1], argv[2]);
    return compare(argv[1], argv[2]);
}
