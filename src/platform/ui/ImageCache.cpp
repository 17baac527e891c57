// Decodes images and keeps them as textures within a budget: named
// resources (with their @2x files at 2x and above), files on disk (decoded
// again when they change) and pixel buffers the program made (dropped when
// nobody holds them). Kept apart from the drawing so the canvas only asks
// for a texture.
#include "platform/ui/ImageCache.h"

#include "platform/foundation/FreeMemory.h"
#include "platform/foundation/Log.h"
#include "platform/images/ImageDecoder.h"
#include "platform/images/PixmapSurface.h"

#include <SDL.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <system_error>
#include <thread>

namespace zvp {

namespace fs = std::filesystem;

namespace {

bool everyPixelOpaque(const SDL_Surface* argb);

// Decodes an image file into the form textures are made from: ARGB, or RGB
// when every pixel is opaque (an opaque image without an alpha channel fades
// with SDL's blit for one alpha over a whole surface, about ten times faster
// than the blit that reads the alpha of every pixel). Touches no renderer,
// so any thread may run it. Null with the reason in *error.
SDL_Surface* decodeForTexture(SDL_Surface* surface, std::string* error) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!converted) {
        *error = std::string("cannot convert: ") + SDL_GetError();
        return nullptr;
    }
    if (everyPixelOpaque(converted)) {
        if (SDL_Surface* plain = SDL_ConvertSurfaceFormat(converted, SDL_PIXELFORMAT_RGB888, 0)) {
            SDL_FreeSurface(converted);
            converted = plain;
        }
    }
    return converted;
}

SDL_Surface* decodeFile(const fs::path& path, std::string* error) {
    // The program's own files go through the guarded reader too: a FIFO put
    // in a resource's place cannot block the start.
    const ImageResult read = readImageFile(path);
    if (!read.ok()) {
        *error = read.error.message;
        return nullptr;
    }
    SDL_Surface* surface = surfaceOver(read.image);
    if (!surface) {
        *error = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* converted = decodeForTexture(surface, error);
    SDL_FreeSurface(surface);
    return converted;
}

bool everyPixelOpaque(const SDL_Surface* argb) {
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

}  // namespace

ImageCache::ImageCache(SDL_Renderer* renderer, fs::path resources, float pixelScale)
    : renderer_(renderer), resources_(std::move(resources)), pixelScale_(pixelScale) {}

ImageCache::~ImageCache() {
    for (auto& [name, held] : named_) destroy(held.texture);
    for (auto& [path, entry] : files_) destroy(entry.held.texture);
    for (auto& [key, entry] : pixels_) destroy(entry.held.texture);
}

const Texture* ImageCache::lookup(const ImageSource& source) {
    switch (source.kind) {
        case ImageSource::Kind::None: return nullptr;
        case ImageSource::Kind::Resource: return named(source.name);
        case ImageSource::Kind::File: return file(source.name);
        case ImageSource::Kind::Pixels: return pixmap(source.pixels);
    }
    return nullptr;
}

void ImageCache::beginFrame() {
    ++frame_;
    const size_t before = bytesHeld();
    for (auto& [path, entry] : files_) entry.checkedThisFrame = false;
    for (auto it = pixels_.begin(); it != pixels_.end();) {
        if (it->second.owner.expired()) {
            destroy(it->second.held.texture);
            it = pixels_.erase(it);
        } else {
            ++it;
        }
    }
    keepWithinBudget();
    // A screen's worth let go (a picker's thumbnails, the slides of the
    // tips): the allocator would keep it for the next burst that never
    // comes; the system gets it back.
    if (before - bytesHeld() >= kReturnedBytes) returnFreeMemory();
}

size_t ImageCache::bytesHeld() const {
    auto bytes = [](const Texture& t) { return t.texture ? size_t(t.width) * size_t(t.height) * 4 : 0; };
    size_t total = 0;
    for (const auto& [name, held] : named_) total += bytes(held.texture);
    for (const auto& [path, entry] : files_) total += bytes(entry.held.texture);
    for (const auto& [key, entry] : pixels_) total += bytes(entry.held.texture);
    return total;
}

const Texture* ImageCache::use(Held& held) {
    held.usedFrame = frame_;
    return held.texture.texture ? &held.texture : nullptr;
}

void ImageCache::keepWithinBudget() {
    const size_t budget = size_t(double(kSpareBytes) * pixelScale_ * pixelScale_);
    size_t held = bytesHeld();
    if (held <= budget) return;
    // Candidates: what the frame that just ended did not draw, the one
    // drawn longest ago first. Each goes with its entry: drawn again, it is
    // decoded again.
    struct Candidate {
        uint64_t usedFrame;
        size_t bytes;
        std::function<void()> release;
    };
    std::vector<Candidate> candidates;
    auto bytes = [](const Texture& t) { return size_t(t.width) * size_t(t.height) * 4; };
    for (auto it = named_.begin(); it != named_.end(); ++it)
        if (it->second.texture.texture && it->second.usedFrame + 1 < frame_)
            candidates.push_back({it->second.usedFrame, bytes(it->second.texture), [this, it] {
                                      destroy(it->second.texture);
                                      named_.erase(it);
                                  }});
    for (auto it = files_.begin(); it != files_.end(); ++it)
        if (it->second.held.texture.texture && it->second.held.usedFrame + 1 < frame_)
            candidates.push_back({it->second.held.usedFrame, bytes(it->second.held.texture), [this, it] {
                                      destroy(it->second.held.texture);
                                      files_.erase(it);
                                  }});
    for (auto it = pixels_.begin(); it != pixels_.end(); ++it)
        if (it->second.held.texture.texture && it->second.held.usedFrame + 1 < frame_)
            candidates.push_back({it->second.held.usedFrame, bytes(it->second.held.texture), [this, it] {
                                      destroy(it->second.held.texture);
                                      pixels_.erase(it);
                                  }});
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.usedFrame < b.usedFrame; });
    for (Candidate& c : candidates) {
        if (held <= budget) break;
        c.release();
        held -= c.bytes;
    }
}

fs::path ImageCache::resourcePath(const std::string& name) const {
    std::error_code ec;
    fs::path path = resources_ / name;
    if (pixelScale_ >= 2) {
        fs::path stem = fs::path(name).replace_extension();
        fs::path hi = resources_ / (stem.string() + "@2x" + fs::path(name).extension().string());
        if (fs::exists(hi, ec)) path = hi;
    }
    return path;
}

const Texture* ImageCache::named(const std::string& name) {
    auto it = named_.find(name);
    if (it == named_.end()) {
        if (deferring_) {
            deferred_.push_back(name);
            return nullptr;
        }
        Texture t;
        std::error_code ec;
        const fs::path path = resourcePath(name);
        // A name without a resource shows nothing, and says nothing.
        if (!name.empty() && fs::is_regular_file(path, ec)) t = load(path);
        it = named_.emplace(name, Held{t, frame_}).first;
    }
    return use(it->second);
}

void ImageCache::decodeDeferred() {
    std::vector<std::string> names;
    names.swap(deferred_);
    struct Job {
        std::string name;
        fs::path path;
        SDL_Surface* decoded = nullptr;
        std::string error;
    };
    std::vector<Job> jobs;
    std::set<std::string> seen;
    for (const std::string& name : names) {
        std::error_code ec;
        if (name.empty() || named_.count(name) || !seen.insert(name).second) continue;
        fs::path path = resourcePath(name);
        if (fs::is_regular_file(path, ec)) jobs.push_back({name, std::move(path), nullptr, {}});
    }
    if (jobs.size() < 4) return;  // not worth the threads: named() decodes them as they come
    const size_t threads = std::min<size_t>(4, jobs.size() / 2);
    std::vector<std::thread> workers;
    for (size_t w = 0; w < threads; ++w)
        workers.emplace_back([&jobs, w, threads] {
            for (size_t i = w; i < jobs.size(); i += threads) jobs[i].decoded = decodeFile(jobs[i].path, &jobs[i].error);
        });
    for (std::thread& worker : workers) worker.join();
    for (Job& job : jobs) named_.emplace(job.name, Held{fromDecoded(job.decoded, job.path, job.error), frame_});
}

const Texture* ImageCache::file(const std::string& pathText) {
    FileEntry& entry = files_[pathText];
    if (!entry.checkedThisFrame) {
        // One stat a frame tells whether the file changed since it was read.
        entry.checkedThisFrame = true;
        struct stat info{};
        const bool exists = ::stat(pathText.c_str(), &info) == 0;
        const int64_t modified = int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
        const bool changed = exists != entry.exists || modified != entry.modifiedNanoseconds ||
                             int64_t(info.st_size) != entry.size;
        if (changed) {
            destroy(entry.held.texture);
            entry.exists = exists;
            entry.modifiedNanoseconds = exists ? modified : 0;
            entry.size = exists ? int64_t(info.st_size) : 0;
            if (exists) entry.held.texture = loadOutsideFile(pathText);  // gone: nothing to draw
        }
    }
    return use(entry.held);
}

const Texture* ImageCache::pixmap(const std::shared_ptr<const Pixmap>& pixels) {
    if (!pixels || pixels->width <= 0 || pixels->height <= 0) return nullptr;
    auto it = pixels_.find(pixels.get());
    if (it != pixels_.end() && it->second.owner.lock() == pixels) return use(it->second.held);
    if (it != pixels_.end()) {
        destroy(it->second.held.texture);
        pixels_.erase(it);
    }
    Texture t;
    if (SDL_Surface* surface = surfaceOver(*pixels)) {
        t = fromSurface(surface, "pixels");
        SDL_FreeSurface(surface);
    } else {
        consoleLog(std::string("image: ") + SDL_GetError());
    }
    PixmapEntry& entry = pixels_[pixels.get()];
    entry = {pixels, Held{t, frame_}};
    return use(entry.held);
}

Texture ImageCache::load(const fs::path& path) {
    std::string error;
    SDL_Surface* decoded = decodeFile(path, &error);
    return fromDecoded(decoded, path, error);
}

Texture ImageCache::fromDecoded(SDL_Surface* converted, const fs::path& path, const std::string& error) {
    if (!converted) {
        // One line per bad file, however often it is drawn.
        if (reported_.insert(path.string()).second) consoleLog("image: " + path.string() + ": " + error);
        return {};
    }
    return textureOf(converted, path.string());
}

Texture ImageCache::loadOutsideFile(const std::string& path) {
    // A file named by the program's data (a theme, a stored skin) may be
    // anything by now: the guarded reader refuses a FIFO, a device or a huge
    // file without hanging, and a picture too large to decode. No view
    // shows it larger than the canvas.
    const int canvasWidth = int(std::lround(320 * pixelScale_)), canvasHeight = int(std::lround(480 * pixelScale_));
    ImageResult read = readImageFile(path, DecodeSize::covering(canvasWidth, canvasHeight));
    if (!read.ok()) {
        if (reported_.insert(path).second) consoleLog("image: cannot use " + path + ": " + read.error.message);
        return {};
    }
    SDL_Surface* surface = surfaceOver(read.image);
    if (!surface) return {};
    Texture t = fromSurface(surface, path);
    SDL_FreeSurface(surface);
    return t;
}

Texture ImageCache::fromSurface(SDL_Surface* surface, const std::string& what) {
    std::string error;
    SDL_Surface* converted = decodeForTexture(surface, &error);
    if (!converted) {
        consoleLog("image: " + what + ": " + error);
        return {};
    }
    return textureOf(converted, what);
}

Texture ImageCache::textureOf(SDL_Surface* converted, const std::string& what) {
    Texture t;
    t.texture = SDL_CreateTextureFromSurface(renderer_, converted);
    t.serial = nextTextureSerial();
    t.opaque = converted->format->Amask == 0;
    t.width = converted->w;
    t.height = converted->h;
    SDL_FreeSurface(converted);
    if (!t.texture) {
        consoleLog("image: cannot make a texture of " + what + ": " + SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    return t;
}

}  // namespace zvp
