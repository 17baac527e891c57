// Text drawn at the pixel density: rendered lines kept as textures while
// they are drawn. The program's own lines are rendered with SDL2_ttf in
// white and tinted when drawn, over the fonts of Fonts (the UI context's,
// which the text measurement uses too); texts from outside are drawn by the
// shaper (TextShaper) in their colour, which colour emoji keep.
#pragma once

#include "platform/ui/Fonts.h"
#include "platform/ui/TextShaper.h"
#include "platform/ui/Texture.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct SDL_Renderer;

namespace zvp {

// A text from outside as drawn: its texture, the extent of its lines and
// where the top left of their box lies in the texture.
struct ShapedTexture {
    Texture texture;
    ShapedExtent extent{};
    int originX = 0, originY = 0;
};

class TextCache {
public:
    // fonts outlives the cache.
    TextCache(SDL_Renderer* renderer, Fonts& fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Null when the name has no font; said once per name.
    TTF_Font* font(const std::string& name, int pixelSize) { return fonts_.font(name, pixelSize); }
    // The file of the name's font; empty when there is none.
    const std::filesystem::path& fontFile(const std::string& name) { return fonts_.file(name); }

    // The line rendered in white with `font`, which `fontKey` names; null
    // for empty text or when it cannot be rendered.
    const Texture* line(TTF_Font* font, const std::string& fontKey, const std::string& text);

    // The lines text breaks into within maxWidth pixels (wrapLines), kept
    // while they keep being drawn: breaking shapes the text word by word,
    // far too slow to do for every text view in every animation frame.
    const std::vector<std::string>& wrappedLines(TTF_Font* font, const std::string& fontKey, const std::string& text,
                                                 int maxWidth);

    // A text from outside drawn by shaper in style; null when nothing could
    // be drawn.
    const ShapedTexture* shaped(const TextShaper& shaper, const std::string& text, const ShapedStyle& style);

    // Lines not drawn in the frame that just ended are dropped once the
    // cache grows: texts change often (the charging figures) and a line that
    // comes back costs one render.
    void endFrame();

private:
    struct Entry {
        Texture texture;
        uint64_t frame = 0;
    };
    struct Wrapped {
        std::vector<std::string> lines;
        uint64_t frame = 0;
    };
    struct Shaped {
        ShapedTexture shown;
        uint64_t frame = 0;
    };
    SDL_Renderer* renderer_;
    Fonts& fonts_;
    std::map<std::string, Entry> lines_;
    std::map<std::string, Wrapped> wrapped_;
    std::map<std::string, Shaped> shaped_;
    uint64_t frame_ = 0;
};

}  // namespace zvp
