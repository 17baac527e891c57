// Text as textures: lines rendered once while they keep being drawn.
#include "platform/ui/TextCache.h"

namespace zvp {

TextCache::TextCache(SDL_Renderer* renderer, Fonts& fonts) : renderer_(renderer), fonts_(fonts) {}

// SDL textures belong to their renderer, so the cache has to go before the renderer is destroyed.
TextCache::~TextCache() {
    for (auto& [key, entry] : lines_) destroy(entry.texture);
}

const Texture* TextCache::line(TTF_Font* font, const std::string& fontKey, const std::string& text) {
    if (text.empty()) return nullptr;
    // The separator keeps font key and text apart: "a" with "bc" and "ab" with "c" would otherwise
    // share an entry.
    const std::string key = fontKey + '\x1f' + text;
    auto it = lines_.find(key);
    if (it == lines_.end()) {
        Texture t;
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (surface) {
            t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            t.serial = nextTextureSerial();
            t.width = surface->w;
            t.height = surface->h;
            SDL_FreeSurface(surface);
            if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        }
        // A failed render is stored too, with a null texture, so it is not tried again in every
        // frame.
        it = lines_.emplace(key, Entry{t, frame_}).first;
    }
    it->second.frame = frame_;
    // The pointer goes into a map node, which stays put as other lines are added. It holds until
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

void TextCache::endFrame() {
    // 128 is where sweeping starts, not a hard limit: entries used in this frame stay, however
    // many there are.
    if (wrapped_.size() > 128) {
        for (auto it = wrapped_.begin(); it != wrapped_.end();)
            it = it->second.frame != frame_ ? wrapped_.erase(it) : std::next(it);
    }
    if (lines_.size() > 128) {
        for (auto it = lines_.begin(); it != lines_.end();) {
            if (it->second.frame != frame_) {
                destroy(it->second.texture);
                it = lines_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // The count moves on after the sweep; before it, every entry would look unused.
    ++frame_;
}

}  // namespace zvp
