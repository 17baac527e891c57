// Text drawn with SDL2_ttf at the pixel density: rendered lines kept as
// white textures while they are drawn, tinted when drawn, over the fonts of
// Fonts (the UI context's, which the text measurement uses too).
#pragma once

#include "platform/ui/Fonts.h"
#include "platform/ui/Texture.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct SDL_Renderer;

namespace zvp {

class TextCache {
public:
    // fonts outlives the cache.
    TextCache(SDL_Renderer* renderer, Fonts& fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Null when the name has no font; said once per name.
    TTF_Font* font(const std::string& name, int pixelSize) { return fonts_.font(name, pixelSize); }

    // The line rendered in white with `font`, which `fontKey` names; null
    // for empty text or when it cannot be rendered.
    const Texture* line(TTF_Font* font, const std::string& fontKey, const std::string& text);

    // The lines text breaks into within maxWidth pixels (wrapLines), kept
    // while they keep being drawn: breaking shapes the text word by word,
    // far too slow to do for every text view in every animation frame.
    const std::vector<std::string>& wrappedLines(TTF_Font* font, const std::string& fontKey, const std::string& text,
                                                 int maxWidth);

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
    Fonts& fonts_;
    std::map<std::string, Entry> lines_;
    struct Wrapped {
        std::vector<std::string> lines;
        uint64_t frame = 0;
    };
    std::map<std::string, Wrapped> wrapped_;
    uint64_t frame_ = 0;
};

}  // namespace zvp
