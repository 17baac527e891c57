#include "platform/ui/Renderer.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <cstring>
#include <optional>
#include <set>
#include <system_error>

namespace zvp {

namespace fs = std::filesystem;

fs::path fontFileFor(const fs::path& resources, const std::string& fontName) {
    std::error_code ec;
    fs::path own = resources / "fonts" / (fontName + ".ttf");
    if (fs::exists(own, ec)) return own;
    const bool bold = fontName.find("Bold") != std::string::npos;
    const bool verdana = fontName.rfind("Verdana", 0) == 0;
    const fs::path system = verdana ? fs::path("/usr/share/fonts/truetype/dejavu") /
                                          (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf")
                                    : fs::path("/usr/share/fonts/truetype/liberation") /
                                          (bold ? "LiberationSans-Bold.ttf" : "LiberationSans-Regular.ttf");
    if (fs::exists(system, ec)) return system;
    // An unknown name still gets a face from the program's own fonts.
    fs::path fallback = resources / "fonts" / (bold ? "Arial-BoldMT.ttf" : "Arial.ttf");
    if (fs::exists(fallback, ec)) return fallback;
    return {};
}

namespace {

struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    uint64_t serial = 0;  // tells textures apart in frame stamps, unlike a reused address
    bool opaque = false;  // every pixel fully opaque: kept without an alpha channel
};

bool everyPixelOpaque(const SDL_Surface* argb) {
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

uint64_t nextTextureSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

// Folds one value into a frame stamp (the splitmix64 finaliser).
uint64_t mix(uint64_t h, uint64_t v) {
    uint64_t z = h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

uint64_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

uint64_t bits(SDL_Color c) { return uint64_t(c.r) | uint64_t(c.g) << 8 | uint64_t(c.b) << 16 | uint64_t(c.a) << 24; }

uint64_t bits(const SDL_Rect& r) {
    return uint64_t(uint16_t(r.x)) | uint64_t(uint16_t(r.y)) << 16 | uint64_t(uint16_t(r.w)) << 32 |
           uint64_t(uint16_t(r.h)) << 48;
}

PixelRect toPixelRect(const SDL_Rect& r) { return {r.x, r.y, r.w, r.h}; }
SDL_Rect toSdlRect(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

// What a view drew in the measuring pass: a stamp of every primitive and the
// box around their pixels, within the clip in force.
struct Recorder {
    uint64_t stamp = 0;
    PixelRect bounds;
    PixelRect clip;
    // Primitives the software renderer draws differently when the clip cuts
    // them (scaled blits and textured triangles sample from where the clip
    // starts): a redrawn area takes them whole.
    std::vector<PixelRect> whole;

    void begin(const PixelRect& c) {
        clip = c;
        stamp = mix(0x5eed, bits(toSdlRect(c)));
        bounds = {};
    }
    void add(const PixelRect& pixels, bool drawnWhole) {
        const PixelRect shown = intersect(pixels, clip);
        bounds = unite(bounds, shown);
        if (drawnWhole && !shown.empty()) whole.push_back(shown);
    }
};

void destroy(Texture& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    t.texture = nullptr;
}

SDL_Color toSdl(Color c, float opacity) {
    auto channel = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a * opacity)};
}

// Counts the bytes of the first `chars` UTF-8 characters of s.
size_t utf8Prefix(const std::string& s, int chars) {
    size_t i = 0;
    int seen = 0;
    while (i < s.size()) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (seen == chars) break;
            ++seen;
        }
        ++i;
    }
    return i;
}

// Decoded images as textures, each decoded once.
class ImageCache {
public:
    ImageCache(SDL_Renderer* renderer, fs::path resources, float pixelScale)
        : renderer_(renderer), resources_(std::move(resources)), pixelScale_(pixelScale) {}

    ~ImageCache() {
        for (auto& [name, t] : named_) destroy(t);
        for (auto& [path, entry] : files_) destroy(entry.texture);
        for (auto& [key, entry] : pixels_) destroy(entry.texture);
    }

    // Null when there is nothing to draw.
    const Texture* lookup(const ImageSource& source) {
        switch (source.kind) {
            case ImageSource::Kind::None: return nullptr;
            case ImageSource::Kind::Resource: return named(source.name);
            case ImageSource::Kind::File: return file(source.name);
            case ImageSource::Kind::Pixels: return pixmap(source.pixels);
        }
        return nullptr;
    }

    // Forgets textures of pixmaps nobody holds any more.
    void prune() {
        for (auto it = pixels_.begin(); it != pixels_.end();) {
            if (it->second.owner.expired()) {
                destroy(it->second.texture);
                it = pixels_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    struct FileEntry {
        Texture texture;
        fs::file_time_type modified;
        uintmax_t size = 0;
    };
    struct PixmapEntry {
        std::weak_ptr<const Pixmap> owner;
        Texture texture;
    };

    const Texture* named(const std::string& name) {
        auto it = named_.find(name);
        if (it == named_.end()) {
            Texture t;
            std::error_code ec;
            fs::path path = resources_ / name;
            if (pixelScale_ >= 2) {
                fs::path stem = fs::path(name).replace_extension();
                fs::path hi = resources_ / (stem.string() + "@2x" + fs::path(name).extension().string());
                if (fs::exists(hi, ec)) path = hi;
            }
            // A name without a resource shows nothing, and says nothing.
            if (!name.empty() && fs::is_regular_file(path, ec)) t = load(path);
            it = named_.emplace(name, t).first;
        }
        return it->second.texture ? &it->second : nullptr;
    }

    const Texture* file(const std::string& pathText) {
        std::error_code ec;
        const fs::path path(pathText);
        const auto modified = fs::last_write_time(path, ec);
        if (ec) return nullptr;  // gone: nothing to draw
        const auto size = fs::file_size(path, ec);
        if (ec) return nullptr;
        auto it = files_.find(pathText);
        if (it != files_.end() && it->second.modified == modified && it->second.size == size)
            return it->second.texture.texture ? &it->second.texture : nullptr;
        if (it != files_.end()) destroy(it->second.texture);
        FileEntry entry{load(path), modified, size};
        files_[pathText] = entry;
        return entry.texture.texture ? &files_[pathText].texture : nullptr;
    }

    const Texture* pixmap(const std::shared_ptr<const Pixmap>& pixels) {
        if (!pixels || pixels->width <= 0 || pixels->height <= 0) return nullptr;
        auto it = pixels_.find(pixels.get());
        if (it != pixels_.end() && it->second.owner.lock() == pixels)
            return it->second.texture.texture ? &it->second.texture : nullptr;
        if (it != pixels_.end()) {
            destroy(it->second.texture);
            pixels_.erase(it);
        }
        Texture t;
        if (pixels->rgba.size() >= size_t(pixels->width) * size_t(pixels->height) * 4) {
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<uint8_t*>(pixels->rgba.data()), pixels->width, pixels->height, 32, pixels->width * 4,
                SDL_PIXELFORMAT_RGBA32);
            if (surface) {
                t = fromSurface(surface, "pixels");
                SDL_FreeSurface(surface);
            }
        } else {
            consoleLog("image: pixel buffer smaller than " + std::to_string(pixels->width) + "x" +
                       std::to_string(pixels->height));
        }
        pixels_[pixels.get()] = {pixels, t};
        return t.texture ? &pixels_[pixels.get()].texture : nullptr;
    }

    Texture load(const fs::path& path) {
        SDL_Surface* surface = IMG_Load(path.c_str());
        if (!surface) {
            // One line per bad file, however often it is drawn.
            if (reported_.insert(path.string()).second)
                consoleLog("image: cannot decode " + path.string() + ": " + IMG_GetError());
            return {};
        }
        Texture t = fromSurface(surface, path.string());
        SDL_FreeSurface(surface);
        return t;
    }

    Texture fromSurface(SDL_Surface* surface, const std::string& what) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!converted) {
            consoleLog("image: cannot convert " + what + ": " + SDL_GetError());
            return {};
        }
        // An opaque image without an alpha channel fades with SDL's blit for
        // one alpha over a whole surface, about ten times faster than the
        // blit that reads the alpha of every pixel.
        if (everyPixelOpaque(converted)) {
            if (SDL_Surface* plain = SDL_ConvertSurfaceFormat(converted, SDL_PIXELFORMAT_RGB888, 0)) {
                SDL_FreeSurface(converted);
                converted = plain;
            }
        }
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

    SDL_Renderer* renderer_;
    fs::path resources_;
    float pixelScale_;
    std::map<std::string, Texture> named_;
    std::map<std::string, FileEntry> files_;
    std::map<const Pixmap*, PixmapEntry> pixels_;
    std::set<std::string> reported_;
};

// Fonts by (name, pixel size) and rendered lines of text as white textures,
// tinted when drawn.
class TextCache {
public:
    TextCache(SDL_Renderer* renderer, fs::path resources) : renderer_(renderer), resources_(std::move(resources)) {}

    ~TextCache() {
        for (auto& [key, entry] : lines_) destroy(entry.texture);
        for (auto& [key, font] : fonts_)
            if (font) TTF_CloseFont(font);
    }

    TTF_Font* font(const std::string& name, int pixelSize) {
        auto key = std::make_pair(name, pixelSize);
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return it->second;
        TTF_Font* font = nullptr;
        const fs::path file = fontFileFor(resources_, name);
        if (!file.empty()) font = TTF_OpenFont(file.c_str(), pixelSize);
        if (!font && reported_.insert(name).second)
            consoleLog("text: no font for " + name + (file.empty() ? std::string() : ": " + std::string(TTF_GetError())));
        fonts_[key] = font;
        return font;
    }

    const Texture* line(TTF_Font* font, const std::string& fontKey, const std::string& text) {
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

    // Lines not drawn in the frame that just ended are dropped once the
    // cache grows: texts change often (the charging figures) and a line that
    // comes back costs one render.
    void endFrame() {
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

private:
    struct Entry {
        Texture texture;
        uint64_t frame = 0;
    };
    SDL_Renderer* renderer_;
    fs::path resources_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<std::string, Entry> lines_;
    std::set<std::string> reported_;
    uint64_t frame_ = 0;
};

// Breaks text into lines no wider than maxWidth pixels: at blanks, inside a
// word only when the word alone is too wide; "\n" always breaks.
std::vector<std::string> wrapLines(TTF_Font* font, const std::string& text, int maxWidth) {
    auto width = [font](const std::string& s) {
        int w = 0;
        TTF_SizeUTF8(font, s.c_str(), &w, nullptr);
        return w;
    };
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        const std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string current;
        size_t pos = 0;
        while (pos <= paragraph.size()) {
            size_t blank = paragraph.find(' ', pos);
            std::string word = paragraph.substr(pos, blank == std::string::npos ? std::string::npos : blank - pos);
            pos = blank == std::string::npos ? paragraph.size() + 1 : blank + 1;
            std::string candidate = current.empty() ? word : current + " " + word;
            if (width(candidate) <= maxWidth) {
                current = std::move(candidate);
                continue;
            }
            if (!current.empty()) lines.push_back(current);
            // A word wider than the line is cut where it stops fitting.
            while (width(word) > maxWidth && word.size() > 1) {
                int extent = 0, count = 0;
                TTF_MeasureUTF8(font, word.c_str(), maxWidth, &extent, &count);
                size_t cut = utf8Prefix(word, std::max(1, count));
                if (cut >= word.size()) break;
                lines.push_back(word.substr(0, cut));
                word = word.substr(cut);
            }
            current = word;
        }
        lines.push_back(current);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

class SdlCanvas final : public Canvas {
public:
    SdlCanvas(SDL_Renderer* renderer, ImageCache& images, TextCache& texts, float pixelScale)
        : renderer_(renderer), images_(images), texts_(texts), pixelScale_(pixelScale) {}

    AffineTransform transform;  // the current view's bounds space to pixels
    float opacity = 1;          // the current view's alpha times its ancestors'
    Recorder* recorder = nullptr;  // set while measuring: primitives are recorded, not drawn

    void fillRect(Rect rect, Color color) override {
        if (color.a <= 0 || rect.width <= 0 || rect.height <= 0) return;
        const SDL_Color c = toSdl(color, opacity);
        quad(rect, c, c, nullptr);
    }

    void fillRoundedRect(Rect rect, float radius, Color color) override {
        radius = std::min({radius, rect.width / 2, rect.height / 2});
        if (radius <= 0) return fillRect(rect, color);
        if (color.a <= 0) return;
        const SDL_Color c = toSdl(color, opacity);
        // A fan around the centre through the four corner arcs.
        constexpr int kSteps = 8;
        std::vector<SDL_Vertex> vertices;
        vertices.push_back(vertex({rect.midX(), rect.midY()}, c, {}));
        const Point centres[4] = {{rect.maxX() - radius, rect.minY() + radius},
                                  {rect.maxX() - radius, rect.maxY() - radius},
                                  {rect.minX() + radius, rect.maxY() - radius},
                                  {rect.minX() + radius, rect.minY() + radius}};
        for (int corner = 0; corner < 4; ++corner) {
            const double startAngle = -M_PI / 2 + corner * M_PI / 2;
            for (int k = 0; k <= kSteps; ++k) {
                const double a = startAngle + (M_PI / 2) * k / kSteps;
                vertices.push_back(vertex({centres[corner].x + radius * float(std::cos(a)),
                                           centres[corner].y + radius * float(std::sin(a))},
                                          c, {}));
            }
        }
        std::vector<int> indices;
        const int rim = int(vertices.size()) - 1;
        for (int k = 1; k <= rim; ++k) {
            indices.push_back(0);
            indices.push_back(k);
            indices.push_back(k == rim ? 1 : k + 1);
        }
        geometry(nullptr, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
    }

    void strokeRect(Rect r, Color color, float w) override {
        if (w <= 0) return;
        w = std::min({w, r.width / 2, r.height / 2});
        fillRect({r.x, r.y, r.width, w}, color);
        fillRect({r.x, r.maxY() - w, r.width, w}, color);
        fillRect({r.x, r.y + w, w, r.height - 2 * w}, color);
        fillRect({r.maxX() - w, r.y + w, w, r.height - 2 * w}, color);
    }

    void fillGradient(Rect rect, Color top, Color bottom) override {
        if (rect.width <= 0 || rect.height <= 0) return;
        quad(rect, toSdl(top, opacity), toSdl(bottom, opacity), nullptr);
    }

    void drawImage(const ImageSource& image, Rect rect) override {
        if (rect.width <= 0 || rect.height <= 0) return;
        const Texture* t = images_.lookup(image);
        if (!t) return;
        const SDL_Color c = toSdl(Color::white(), opacity);
        quad(rect, c, c, t);
    }

    void drawText(const std::string& text, Rect box, const std::string& fontName, float fontSize, Color color,
                  TextAlignment alignment) override {
        text_(text, box, fontName, fontSize, color, alignment, true);
    }

    void drawTextLine(const std::string& text, Rect box, const std::string& fontName, float fontSize, Color color,
                      TextAlignment alignment) override {
        text_(text, box, fontName, fontSize, color, alignment, false);
    }

private:
    SDL_Vertex vertex(Point p, SDL_Color c, SDL_FPoint uv) const {
        const Point q = transform.apply(p);
        return SDL_Vertex{{q.x, q.y}, c, uv};
    }

    // A rectangle in the current space; `top` colours the upper corners and
    // `bottom` the lower ones. Without rotation or skew it goes to SDL's
    // rectangle fills and blits on whole pixels, which the software renderer
    // does about ten times faster than triangles; anything else is drawn as
    // two triangles.
    void quad(Rect r, SDL_Color top, SDL_Color bottom, const Texture* image) {
        SDL_Texture* texture = image ? image->texture : nullptr;
        const AffineTransform& t = transform;
        const bool uniform = top.r == bottom.r && top.g == bottom.g && top.b == bottom.b && top.a == bottom.a;
        if (uniform && t.b == 0 && t.c == 0 && t.a > 0 && t.d > 0) {
            const int x0 = int(std::lround(t.a * r.minX() + t.tx)), x1 = int(std::lround(t.a * r.maxX() + t.tx));
            const int y0 = int(std::lround(t.d * r.minY() + t.ty)), y1 = int(std::lround(t.d * r.maxY() + t.ty));
            if (x1 <= x0 || y1 <= y0) return;
            const SDL_Rect pixels{x0, y0, x1 - x0, y1 - y0};
            if (recorder) {
                recorder->stamp = mix(mix(mix(recorder->stamp, bits(pixels)), bits(top)), image ? image->serial : 0);
                recorder->add(toPixelRect(pixels), image && (pixels.w != image->width || pixels.h != image->height));
                return;
            }
            if (texture) {
                // Unfaded, an opaque image is a copy (blending it at full alpha takes SDL's slowest path).
                SDL_SetTextureBlendMode(texture,
                                        image->opaque && top.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetTextureColorMod(texture, top.r, top.g, top.b);
                SDL_SetTextureAlphaMod(texture, top.a);
                SDL_RenderCopy(renderer_, texture, nullptr, &pixels);
            } else {
                // An opaque fill needs no blending, the slow part of a fill.
                SDL_SetRenderDrawBlendMode(renderer_, top.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, top.r, top.g, top.b, top.a);
                SDL_RenderFillRect(renderer_, &pixels);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            }
            return;
        }
        if (texture && !recorder) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
        }
        const SDL_Vertex v[4] = {vertex({r.minX(), r.minY()}, top, {0, 0}), vertex({r.maxX(), r.minY()}, top, {1, 0}),
                                 vertex({r.minX(), r.maxY()}, bottom, {0, 1}),
                                 vertex({r.maxX(), r.maxY()}, bottom, {1, 1})};
        static const int indices[6] = {0, 1, 2, 1, 3, 2};
        geometry(image, v, 4, indices, 6);
    }

    // Triangles, drawn or, while measuring, recorded with the box around them.
    void geometry(const Texture* image, const SDL_Vertex* v, int count, const int* indices, int indexCount) {
        if (!recorder) {
            SDL_RenderGeometry(renderer_, image ? image->texture : nullptr, v, count, indices, indexCount);
            return;
        }
        if (count <= 0) return;
        uint64_t h = mix(recorder->stamp, image ? image->serial : 0);
        float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
        for (int i = 0; i < count; ++i) {
            h = mix(mix(mix(h, bits(v[i].position.x) << 32 | bits(v[i].position.y)), bits(v[i].color)),
                    bits(v[i].tex_coord.x) << 32 | bits(v[i].tex_coord.y));
            minX = std::min(minX, v[i].position.x);
            maxX = std::max(maxX, v[i].position.x);
            minY = std::min(minY, v[i].position.y);
            maxY = std::max(maxY, v[i].position.y);
        }
        for (int i = 0; i < indexCount; ++i) h = mix(h, uint64_t(indices[i]));
        recorder->stamp = h;
        // A pixel of margin: the rasteriser's edge rule, rounding.
        const int x0 = int(std::floor(minX)) - 1, y0 = int(std::floor(minY)) - 1;
        const int x1 = int(std::ceil(maxX)) + 1, y1 = int(std::ceil(maxY)) + 1;
        recorder->add({x0, y0, x1 - x0, y1 - y0}, image != nullptr);
    }

    void text_(const std::string& text, Rect box, const std::string& fontName, float fontSize, Color color,
               TextAlignment alignment, bool wrap) {
        if (text.empty() || fontSize <= 0 || color.a <= 0) return;
        const int pixelSize = std::max(1, int(std::lround(fontSize * pixelScale_)));
        TTF_Font* font = texts_.font(fontName, pixelSize);
        if (!font) return;
        const std::string fontKey = fontName + "/" + std::to_string(pixelSize);
        std::vector<std::string> lines;
        if (wrap) {
            lines = wrapLines(font, text, std::max(1, int(std::floor(box.width * pixelScale_))));
        } else {
            std::string one = text;
            std::replace(one.begin(), one.end(), '\n', ' ');
            lines.push_back(one);
        }
        const float lineSkip = float(TTF_FontLineSkip(font)) / pixelScale_;
        float y = wrap ? box.y : box.y + (box.height - float(TTF_FontHeight(font)) / pixelScale_) / 2;
        const SDL_Color tint = toSdl(color, opacity);
        for (const std::string& line : lines) {
            if (wrap && y >= box.maxY()) break;  // the text view shows what starts inside it
            if (const Texture* t = texts_.line(font, fontKey, line)) {
                const float w = float(t->width) / pixelScale_, h = float(t->height) / pixelScale_;
                float x = box.x;
                if (alignment == TextAlignment::Center) x = box.x + (box.width - w) / 2;
                if (alignment == TextAlignment::Right) x = box.maxX() - w;
                // Whole pixels keep the glyphs as sharp as they were rendered.
                const Point origin = transform.apply({x, y});
                const Point snapped{std::round(origin.x), std::round(origin.y)};
                const AffineTransform saved = transform;
                transform = AffineTransform::translation(snapped.x - origin.x, snapped.y - origin.y).concat(transform);
                quad({x, y, w, h}, tint, tint, t);
                transform = saved;
            }
            y += lineSkip;
        }
    }

    SDL_Renderer* renderer_;
    ImageCache& images_;
    TextCache& texts_;
    float pixelScale_;
};

}  // namespace

struct Renderer::Impl {
    Impl(SDL_Renderer* r, fs::path resources, float scale)
        : renderer(r), pixelScale(scale), images(r, resources, scale), texts(r, resources),
          canvas(r, images, texts, scale) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r, &w, &h);
        whole = {0, 0, w, h};
    }

    // The subtree of a view in a frame's list: how many views follow it
    // inside it and the box around all of their pixels and its own.
    struct Extent {
        size_t descendants = 0;
        PixelRect tree;
    };

    // Walks one tree as the drawing does. Measuring (recorder set on the
    // canvas) it lists every view drawn, with its stamp and box, in `frame`;
    // drawing with `cull` set it skips what lies outside that area, going by
    // the list the measuring pass of the same frame made.
    void visit(const View& view, const AffineTransform& parent, float parentAlpha) {
        if (view.isHidden()) return;
        const PresentationState state = view.presentation() ? *view.presentation() : view.modelState();
        const float alpha = parentAlpha * state.alpha;
        if (alpha <= 0) return;
        const bool measuring = canvas.recorder != nullptr;
        size_t index = 0;
        bool drawOwn = true;
        if (measuring) {
            index = frame.size();
            frame.push_back({&view, 0, {}});
            extents.push_back({});
        } else if (cull) {
            if (cursor >= frame.size() || frame[cursor].view != &view) {
                cull = nullptr;  // out of step with the list: draw everything, clipped
            } else {
                index = cursor;
                if (!extents[index].tree.intersects(*cull)) {
                    cursor = index + 1 + extents[index].descendants;
                    return;
                }
                drawOwn = frame[index].rect.intersects(*cull);
                ++cursor;
            }
        }
        const bool culling = !measuring && cull;

        const Point anchor = view.anchorPoint();
        const Rect b = state.bounds;
        // Bounds space -> anchor-relative -> transformed -> parent space.
        const AffineTransform local =
            AffineTransform::translation(state.center.x, state.center.y)
                .concat(state.transform.affine())
                .concat(AffineTransform::translation(-(b.x + anchor.x * b.width), -(b.y + anchor.y * b.height)));
        const AffineTransform world = parent.concat(local);

        if (measuring) canvas.recorder->begin(clip ? intersect(toPixelRect(*clip), whole) : whole);
        if (drawOwn) {
            canvas.transform = world;
            canvas.opacity = alpha;
            if (view.backgroundColor().a > 0) canvas.fillRect(b, view.backgroundColor());
            view.drawContent(canvas);
        }
        if (measuring) {
            frame[index].stamp = canvas.recorder->stamp;
            frame[index].rect = canvas.recorder->bounds;
        }
        visitChildren(view, b, world, alpha, measuring);
        if (measuring) {
            Extent& e = extents[index];
            e.descendants = frame.size() - index - 1;
            for (size_t i = index; i < frame.size(); ++i) e.tree = unite(e.tree, frame[i].rect);
        } else if (culling && cull) {
            cursor = index + 1 + extents[index].descendants;
        }
    }

    void visitChildren(const View& view, const Rect& b, const AffineTransform& world, float alpha, bool measuring) {
        if (view.subviews().empty()) return;
        const std::optional<SDL_Rect> outer = clip;
        if (view.clipsToBounds()) {
            float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
            for (Point corner : {Point{b.minX(), b.minY()}, Point{b.maxX(), b.minY()}, Point{b.minX(), b.maxY()},
                                 Point{b.maxX(), b.maxY()}}) {
                const Point p = world.apply(corner);
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
            int x0 = int(std::lround(minX)), y0 = int(std::lround(minY));
            int x1 = int(std::lround(maxX)), y1 = int(std::lround(maxY));
            if (outer) {
                x0 = std::max(x0, outer->x);
                y0 = std::max(y0, outer->y);
                x1 = std::min(x1, outer->x + outer->w);
                y1 = std::min(y1, outer->y + outer->h);
            }
            if (x1 <= x0 || y1 <= y0) return;  // nothing of the children can show
            clip = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
            if (!measuring) SDL_RenderSetClipRect(renderer, &*clip);
        }
        for (const auto& child : view.subviews()) visit(*child, world, alpha);
        if (view.clipsToBounds()) {
            clip = outer;
            if (!measuring) SDL_RenderSetClipRect(renderer, outer ? &*outer : nullptr);
        }
    }

    AffineTransform toPixels() const { return AffineTransform::scale(pixelScale, pixelScale); }

    // Lists what every view of the trees draws this frame, drawing nothing.
    void measure(const std::vector<const View*>& roots) {
        images.prune();
        std::swap(previous, frame);
        frame.clear();
        extents.clear();
        recorder.whole.clear();
        clip.reset();
        canvas.recorder = &recorder;
        for (const View* root : roots)
            if (root) visit(*root, toPixels(), 1);
        canvas.recorder = nullptr;
    }

    // Draws the trees over `area` (the whole canvas when null), black first.
    void paint(const std::vector<const View*>& roots, const PixelRect* area) {
        if (area) {
            clip = toSdlRect(*area);
            SDL_RenderSetClipRect(renderer, &*clip);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderFillRect(renderer, &*clip);
        } else {
            clip.reset();
            SDL_RenderSetClipRect(renderer, nullptr);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
        }
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        cull = area;
        cursor = 0;
        for (const View* root : roots)
            if (root) visit(*root, toPixels(), 1);
        cull = nullptr;
        clip.reset();
        SDL_RenderSetClipRect(renderer, nullptr);
    }

    SDL_Renderer* renderer;
    float pixelScale;
    ImageCache images;
    TextCache texts;
    SdlCanvas canvas;
    PixelRect whole;                // the canvas in pixels
    std::optional<SDL_Rect> clip;   // in force while walking
    Recorder recorder;
    std::vector<DrawnView> frame;     // this frame's views in drawing order
    std::vector<Extent> extents;      // and their subtrees
    std::vector<DrawnView> previous;  // the frame before, as the target shows it
    bool targetHoldsPrevious = false;
    const PixelRect* cull = nullptr;
    size_t cursor = 0;
};

// Past this share of the canvas one full redraw is cheaper than several parts.
constexpr long kFullRedrawPercent = 60;
constexpr size_t kMaxDamageRects = 4;

Renderer::Renderer(SDL_Renderer* renderer, fs::path resources, float pixelScale) {
    // SDL_ttf counts its users: every renderer holds one reference.
    if (TTF_Init() != 0) consoleLog(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
    impl_ = std::make_unique<Impl>(renderer, std::move(resources), pixelScale);
}

Renderer::~Renderer() {
    impl_.reset();
    TTF_Quit();
}

float Renderer::pixelScale() const { return impl_->pixelScale; }

PixelRect Renderer::canvasRect() const { return impl_->whole; }

void Renderer::drawScene(const std::vector<const View*>& roots) {
    impl_->measure(roots);
    impl_->paint(roots, nullptr);
    impl_->texts.endFrame();
    impl_->targetHoldsPrevious = true;
}

std::vector<PixelRect> Renderer::drawChanges(const std::vector<const View*>& roots) {
    Impl& m = *impl_;
    m.measure(roots);
    std::vector<PixelRect> damage;
    bool full = !m.targetHoldsPrevious;
    if (!full) {
        damage = coalesce(changedRects(m.previous, m.frame), kMaxDamageRects);
        // A redrawn area takes in whole every primitive the clip would cut
        // differently; growing can make areas meet, hence the repeat.
        for (bool grown = !damage.empty(); grown;) {
            grown = false;
            for (PixelRect& d : damage)
                for (const PixelRect& w : m.recorder.whole)
                    if (d.intersects(w) && !d.contains(w)) {
                        d = unite(d, w);
                        grown = true;
                    }
            if (grown) damage = coalesce(std::move(damage), kMaxDamageRects);
        }
        long area = 0;
        for (PixelRect& r : damage) {
            r = intersect(r, m.whole);  // what goes to the display must lie on the canvas
            area += r.area();
        }
        damage.erase(std::remove_if(damage.begin(), damage.end(), [](const PixelRect& r) { return r.empty(); }),
                     damage.end());
        full = area * 100 > m.whole.area() * kFullRedrawPercent;
    }
    if (full) {
        m.paint(roots, nullptr);
        damage = {m.whole};
    } else {
        for (const PixelRect& r : damage) m.paint(roots, &r);
    }
    m.texts.endFrame();
    m.targetHoldsPrevious = true;
    return damage;
}

void Renderer::forgetTarget() { impl_->targetHoldsPrevious = false; }

}  // namespace zvp
