// Text as textures: lines rendered once while they keep being drawn.
#include "platform/ui/TextCache.h"

namespace zvp {

namespace {

// A blended texture of the surface's pixels, which the caller frees.
Texture textureOf(SDL_Renderer* renderer, SDL_Surface* surface) {
    Texture t;
    // A failed render arrives here as null and leaves as an empty Texture, which the methods below
    // turn into a null result.
    if (!surface) return t;
    t.texture = SDL_CreateTextureFromSurface(renderer, surface);
    t.serial = nextTextureSerial();
    t.width = surface->w;
    t.height = surface->h;
    if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    return t;
}

// Once a cache holds many entries, those the frame that just ended did not
// draw go (release frees what an entry holds).
template <typename Entries, typename Release>
void dropUndrawn(Entries& entries, uint64_t frame, Release release) {
    // At 128 entries or fewer nothing goes, however old; at 129 each entry without this frame's
    // stamp does. Entries drawn in the frame stay, so a cache may hold more than 128.
    if (entries.size() <= 128) return;
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.frame != frame) {
            release(it->second);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, Fonts& fonts) : renderer_(renderer), fonts_(fonts) {}

TextCache::~TextCache() {
    for (auto& [key, entry] : lines_) destroy(entry.texture);
    for (auto& [key, entry] : shaped_) destroy(entry.shown.texture);
}

const Texture* TextCache::line(TTF_Font* font, const std::string& fontKey, const std::string& text) {
    if (text.empty()) return nullptr;
    // The separator keeps font and text apart: "A1" with "2" and "A" with "12" would otherwise
    // share an entry. The font itself is not in the key, so fontKey must differ for each font and
    // size.
    const std::string key = fontKey + '\x1f' + text;
    auto it = lines_.find(key);
    if (it == lines_.end()) {
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        const Texture t = textureOf(renderer_, surface);
        SDL_FreeSurface(surface);
        // A failed render is kept too, with a null texture, so that it is not tried again in each
        // frame.
        it = lines_.emplace(key, Entry{t, frame_}).first;
    }
    it->second.frame = frame_;
    // The pointer leads into a map node, which stays put as other entries come; it holds until
    // endFrame drops the entry.
    return it->second.texture.texture ? &it->second.texture : nullptr;
}

const std::vector<std::string>& TextCache::wrappedLines(TTF_Font* font, const std::string& fontKey,
                                                       const std::string& text, int maxWidth) {
    const std::string key = fontKey + '\x1f' + std::to_string(maxWidth) + '\x1f' + text;
    auto it = wrapped_.find(key);
    if (it == wrapped_.end()) it = wrapped_.emplace(key, Wrapped{wrapLines(font, text, maxWidth), frame_}).first;
    it->second.frame = frame_;
    return it->second.lines;
}

const ShapedTexture* TextCache::shaped(const TextShaper& shaper, const std::string& text, const ShapedStyle& style) {
    if (text.empty()) return nullptr;
    // The colour belongs in the key because these images carry it, whereas line() renders white
    // for any colour.
    const std::string key = style.fontFile.string() + '\x1f' + std::to_string(style.pixelSize) + '/' +
                            std::to_string(style.red) + ',' + std::to_string(style.green) + ',' +
                            std::to_string(style.blue) + '/' + std::to_string(int(style.alignment)) + '/' +
                            std::to_string(style.wrapWidth) + 'x' + std::to_string(style.maxHeight) + '\x1f' + text;
    auto it = shaped_.find(key);
    if (it == shaped_.end()) {
        ShapedTexture shown;
        shaper.draw(text, style, [&](const ShapedImage& image) {
            // The surface only borrows the module's pixels, which are valid during this call
            // alone; the texture takes its copy here, and freeing the surface leaves them alone.
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.pixels), image.width,
                                                                      image.height, 32, image.pitch,
                                                                      SDL_PIXELFORMAT_ARGB8888);
            shown.texture = textureOf(renderer_, surface);
            SDL_FreeSurface(surface);
            shown.extent = image.extent;
            shown.originX = image.originX;
            shown.originY = image.originY;
        });
        it = shaped_.emplace(key, Shaped{shown, frame_}).first;
    }
    it->second.frame = frame_;
    return it->second.shown.texture.texture ? &it->second.shown : nullptr;
}

void TextCache::endFrame() {
    dropUndrawn(wrapped_, frame_, [](Wrapped&) {});
    dropUndrawn(lines_, frame_, [](Entry& e) { destroy(e.texture); });
    dropUndrawn(shaped_, frame_, [](Shaped& e) { destroy(e.shown.texture); });
    // Counted up last: entries drawn in this frame must still match frame_ while the drops run.
    // Raised first, it would match no stamp, and a map past 128 entries would be emptied.
    ++frame_;
}

}  // namespace zvp
