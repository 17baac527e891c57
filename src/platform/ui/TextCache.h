// Text drawn with SDL2_ttf at the pixel density: fonts found by the
// program's font names (fontFileFor, declared in Renderer.h) and opened
// once per pixel size, rendered lines kept as textures while they are drawn,
// and the line breaking that lays wrapped text out.
#pragma once

#include "platform/ui/Texture.h"

#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct SDL_Renderer;

namespace zvp {

// Fonts by (name, pixel size) and rendered lines of text as white textures,
// tinted when drawn.
class TextCache {
public:
    TextCache(SDL_Renderer* renderer, std::filesystem::path resources);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Null when the name has no font; said once per name.
    TTF_Font* font(const std::string& name, int pixelSize);

    // The line rendered in white with `font`, which `fontKey` names; null
    // for empty text or when it cannot be rendered.
    const Texture* line(TTF_Font* font, const std::string& fontKey, const std::string& text);

    // Lines not drawn in the frame that just ended are dropped once the
    // cache grows: texts change often (the charging figures) and a line that
    // comes back costs one render.
    void endFrame();

private:
    struct Entry {
        Texture texture;
        uint64_t frame = 0;
    };
    SDL_Renderer* renderer_;
    std::filesystem::path resources_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<std::string, Entry> lines_;
    std::set<std::string> reported_;
    uint64_t frame_ = 0;
};

// Breaks text into lines no wider than maxWidth pixels: at blanks, inside a
// word only when the word alone is too wide; "\n" always breaks.
std::vector<std::string> wrapLines(TTF_Font* font, const std::string& text, int maxWidth);

}  // namespace zvp
