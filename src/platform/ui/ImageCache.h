// The images views draw, decoded once and kept as textures: named
// resources (name@2x.png when drawing at 2x or more and it exists), files
// (read through the guarded image reader, decoded again when their
// modification time or size changes) and pixel buffers the program made. The canvas asks for a texture by image source.
#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Texture.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace zvp {

// Decoded images as textures, each decoded once.
class ImageCache {
public:
    ImageCache(SDL_Renderer* renderer, std::filesystem::path resources, float pixelScale);
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // Null when there is nothing to draw.
    const Texture* lookup(const ImageSource& source);

    // Starts a frame: forgets textures of pixmaps nobody holds any more, and
    // lets each image file be looked at on disk again (once a frame).
    void beginFrame();

    // Decodes the named resources not decoded yet on a few threads at once,
    // so that a screen showing many new images at once (the first frame)
    // waits for the slowest share instead of all of them in a row.
    void preloadNamed(const std::vector<std::string>& names);

private:
    struct FileEntry {
        Texture texture;
        bool exists = false;
        int64_t modifiedNanoseconds = 0;
        int64_t size = 0;
        bool checkedThisFrame = false;  // the file was looked at on disk this frame
    };
    struct PixmapEntry {
        std::weak_ptr<const Pixmap> owner;
        Texture texture;
    };

    const Texture* named(const std::string& name);
    const Texture* file(const std::string& pathText);
    const Texture* pixmap(const std::shared_ptr<const Pixmap>& pixels);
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
    std::map<std::string, Texture> named_;
    std::map<std::string, FileEntry> files_;
    std::map<const Pixmap*, PixmapEntry> pixels_;
    std::set<std::string> reported_;
};

}  // namespace zvp
