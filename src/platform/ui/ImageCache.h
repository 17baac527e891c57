// The images views draw, decoded and kept as textures: named resources
// (name@2x.png when drawing at 2x or more and it exists), files (read
// through the guarded image reader, decoded again when their modification
// time or size changes) and pixel buffers the program made. The canvas asks
// for a texture by image source.
//
// A cache with a budget, not a collection: what the last frame drew stays;
// once all it holds passes kSpareBytes (at the pixel density), the images
// that frame did not draw are let go, those drawn longest ago first, and
// are decoded again when they are drawn again; a large release gives the
// memory back to the system.
#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Texture.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace zvp {

class ImageCache {
public:
    // What the cache may hold at one pixel per point before it lets go of
    // images the last frame did not draw: a few screens' worth, so that
    // going back to the screen before decodes little.
    static constexpr size_t kSpareBytes = 2 * 1024 * 1024;
    // Letting go of this much at once gives the heap's free memory back.
    static constexpr size_t kReturnedBytes = 1024 * 1024;

    ImageCache(SDL_Renderer* renderer, std::filesystem::path resources, float pixelScale);
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // Null when there is nothing to draw, or while named decoding is
    // deferred and the named image is not decoded yet.
    const Texture* lookup(const ImageSource& source);

    // Starts a frame: lets go of what the budget does not keep and of the
    // textures of pixmaps nobody holds any more, and lets each image file
    // be looked at on disk again (once a frame).
    void beginFrame();

    // While deferred, a named image not decoded yet is not decoded when it
    // is looked up but noted; decodeDeferred() then decodes the noted ones
    // on a few threads at once, so that a frame showing many new images
    // (the first one) waits for the slowest share instead of all in a row.
    void deferNamedDecoding(bool defer) { deferring_ = defer; }
    void decodeDeferred();

    // The bytes of every texture held.
    size_t bytesHeld() const;

private:
    struct Held {
        Texture texture;
        uint64_t usedFrame = 0;  // the frame that last drew it
    };
    struct FileEntry {
        Held held;
        bool exists = false;
        int64_t modifiedNanoseconds = 0;
        int64_t size = 0;
        bool checkedThisFrame = false;  // the file was looked at on disk this frame
    };
    struct PixmapEntry {
        std::weak_ptr<const Pixmap> owner;
        Held held;
    };

    const Texture* named(const std::string& name);
    const Texture* file(const std::string& pathText);
    const Texture* pixmap(const std::shared_ptr<const Pixmap>& pixels);
    const Texture* use(Held& held);
    // Lets go of the least recently drawn textures not drawn in the last
    // frame until the rest fit the budget.
    void keepWithinBudget();
    // The file of a named resource at this pixel density.
    std::filesystem::path resourcePath(const std::string& name) const;
    Texture load(const std::filesystem::path& path);   // a resource of the program
    Texture loadOutsideFile(const std::string& path);  // any other file, through the guarded reader
    // A texture of a surface the caller keeps.
    Texture fromSurface(SDL_Surface* surface, const std::string& what);
    // A texture of a decoded image (decodeForTexture's), or the failure said
    // once; both take the surface.
    Texture fromDecoded(SDL_Surface* converted, const std::filesystem::path& path, const std::string& error);
    Texture textureOf(SDL_Surface* converted, const std::string& what);

    SDL_Renderer* renderer_;
    std::filesystem::path resources_;
    float pixelScale_;
    uint64_t frame_ = 1;
    bool deferring_ = false;
    std::vector<std::string> deferred_;  // named images to decode, in the order they were asked for
    std::map<std::string, Held> named_;
    std::map<std::string, FileEntry> files_;
    std::map<const Pixmap*, PixmapEntry> pixels_;
    std::set<std::string> reported_;
};

}  // namespace zvp
