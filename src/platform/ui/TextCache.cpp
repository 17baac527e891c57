// Text as textures: lines rendered once while they keep being drawn.
#include "platform/ui/TextCache.h"

namespace zvp {

namespace fs = std::filesystem;

TextCache::TextCache(SDL_Renderer* renderer, fs::path resources) : renderer_(renderer), fonts_(std::move(resources)) {}

TextCache::~TextCache() {
    for (auto& [key, entry] : lines_) destroy(entry.texture);
}

const Texture* TextCache::line(TTF_Font* font, const std::string& fontKey, const std::string& text) {
    if (text.empty()) return nullptr;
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
        it = lines_.emplace(key, Entry{t, frame_}).first;
    }
    it->second.frame = frame_;
    return it->second.texture.texture ? &it->second.texture : nullptr;
}

void TextCache::endFrame() {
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
    ++frame_;
}

}  // namespace zvp
