// The canvas views draw on, over an SDL renderer. Each primitive is either
// drawn or, while the renderer measures a frame, folded into the current
// view's stamp together with the box around its pixels, so that the two
// passes agree on what a view draws.
#include "platform/ui/SdlCanvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace zvp {

namespace {

SDL_Color toSdl(Color c, float opacity) {
    auto channel = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a * opacity)};
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, ImageCache& images, TextCache& texts, float pixelScale)
    : renderer_(renderer), images_(images), texts_(texts), pixelScale_(pixelScale) {}

void SdlCanvas::fillRect(Rect rect, Color color) {
    if (color.a <= 0 || rect.width <= 0 || rect.height <= 0) return;
    const SDL_Color c = toSdl(color, opacity);
    quad(rect, c, c, nullptr);
}

namespace {

// The rim of a rounded rectangle: a fan around its centre through the four
// corner arcs, each in kArcSteps steps, as unit offsets from the corners'
// centres (taken once: every alert box and button draws several a frame).
constexpr int kArcSteps = 8;
constexpr int kRimPoints = 4 * (kArcSteps + 1);

struct RimDirections {
    std::array<float, kRimPoints> x{}, y{};
    RimDirections() {
        for (int corner = 0; corner < 4; ++corner) {
            const double startAngle = -M_PI / 2 + corner * M_PI / 2;
            for (int k = 0; k <= kArcSteps; ++k) {
                const double a = startAngle + (M_PI / 2) * k / kArcSteps;
                x[size_t(corner * (kArcSteps + 1) + k)] = float(std::cos(a));
                y[size_t(corner * (kArcSteps + 1) + k)] = float(std::sin(a));
            }
        }
    }
};

}  // namespace

void SdlCanvas::fillRoundedRect(Rect rect, float radius, Color color) {
    radius = std::min({radius, rect.width / 2, rect.height / 2});
    if (radius <= 0) return fillRect(rect, color);
    if (color.a <= 0) return;
    const SDL_Color c = toSdl(color, opacity);
    if (recorder) {
        // The fan follows from the rectangle, the radius and the colour
        // alone: those make the stamp (three corners carry the transform),
        // and its box is the rectangle's.
        const Point corners[4] = {transform.apply({rect.minX(), rect.minY()}), transform.apply({rect.maxX(), rect.minY()}),
                                  transform.apply({rect.minX(), rect.maxY()}), transform.apply({rect.maxX(), rect.maxY()})};
        uint64_t h = mix(recorder->stamp, bits(radius) << 32 | bits(c));
        float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
        for (const Point& q : corners) {
            h = mix(h, bits(q.x) << 32 | bits(q.y));
            minX = std::min(minX, q.x);
            maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y);
            maxY = std::max(maxY, q.y);
        }
        recorder->stamp = h;
        const int x0 = int(std::floor(minX)) - 1, y0 = int(std::floor(minY)) - 1;  // the margin of geometry()
        const int x1 = int(std::ceil(maxX)) + 1, y1 = int(std::ceil(maxY)) + 1;
        recorder->add({x0, y0, x1 - x0, y1 - y0}, false);
        return;
    }
    static const RimDirections rim;
    std::array<SDL_Vertex, kRimPoints + 1> vertices;
    vertices[0] = vertex({rect.midX(), rect.midY()}, c, {});
    const Point centres[4] = {{rect.maxX() - radius, rect.minY() + radius},
                              {rect.maxX() - radius, rect.maxY() - radius},
                              {rect.minX() + radius, rect.maxY() - radius},
                              {rect.minX() + radius, rect.minY() + radius}};
    for (int i = 0; i < kRimPoints; ++i) {
        const Point& centre = centres[i / (kArcSteps + 1)];
        vertices[size_t(i + 1)] = vertex({centre.x + radius * rim.x[size_t(i)], centre.y + radius * rim.y[size_t(i)]}, c, {});
    }
    std::array<int, 3 * kRimPoints> indices;
    for (int k = 1; k <= kRimPoints; ++k) {
        indices[size_t(3 * (k - 1))] = 0;
        indices[size_t(3 * (k - 1) + 1)] = k;
        indices[size_t(3 * (k - 1) + 2)] = k == kRimPoints ? 1 : k + 1;
    }
    geometry(nullptr, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
}

void SdlCanvas::strokeRect(Rect r, Color color, float w) {
    if (w <= 0) return;
    // The stroke lies wholly inside the rectangle and is at most half its shorter side. On a 100
    // by 10 box a width of 8 becomes 5: the top and bottom bands fill the box and the side strips,
    // now of height 0, are dropped by fillRect.
    w = std::min({w, r.width / 2, r.height / 2});
    fillRect({r.x, r.y, r.width, w}, color);
    fillRect({r.x, r.maxY() - w, r.width, w}, color);
    // The sides run only between the two bands. Overlapping corners would be blended twice and
    // show darker or denser in a translucent colour.
    fillRect({r.x, r.y + w, w, r.height - 2 * w}, color);
    fillRect({r.maxX() - w, r.y + w, w, r.height - 2 * w}, color);
}

void SdlCanvas::fillGradient(Rect rect, Color top, Color bottom) {
    if (rect.width <= 0 || rect.height <= 0) return;
    quad(rect, toSdl(top, opacity), toSdl(bottom, opacity), nullptr);
}

void SdlCanvas::drawImage(const ImageSource& image, Rect rect) {
    if (rect.width <= 0 || rect.height <= 0) return;
    // Nothing of it can show (a slide of a scroll view beside the one in
    // view): it is not decoded for nothing.
    if (!mayShow(rect)) return;
    const Texture* t = images_.lookup(image);
    if (recorder) recorder->images.push_back(image);
    if (!t) return;
    const SDL_Color c = toSdl(Color::white(), opacity);
    quad(rect, c, c, t);
}

void SdlCanvas::drawText(const std::string& text, Rect box, const std::string& fontName, float fontSize, Color color,
                         TextAlignment alignment, TextOrigin origin) {
    text_(text, box, fontName, fontSize, color, alignment, origin, true);
}

void SdlCanvas::drawTextLine(const std::string& text, Rect box, const std::string& fontName, float fontSize,
                             Color color, TextAlignment alignment, TextOrigin origin) {
    text_(text, box, fontName, fontSize, color, alignment, origin, false);
}

bool SdlCanvas::mayShow(Rect r) const {
    // Every pixel it could touch has its centre inside the box around it.
    const Rect shape = transform.boundingBox(r);
    const int x0 = int(std::floor(shape.minX())), y0 = int(std::floor(shape.minY()));
    const PixelRect box{x0, y0, int(std::ceil(shape.maxX())) - x0, int(std::ceil(shape.maxY())) - y0};
    if (recorder) return box.intersects(recorder->clip);
    PixelRect area;
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer_, &clip);
        area = toPixelRect(clip);
    } else {
        SDL_GetRendererOutputSize(renderer_, &area.w, &area.h);
    }
    return box.intersects(area);
}

SDL_Vertex SdlCanvas::vertex(Point p, SDL_Color c, SDL_FPoint uv) const {
    const Point q = transform.apply(p);
    return SDL_Vertex{{q.x, q.y}, c, uv};
}

// A rectangle in the current space; `top` colours the upper corners and
// `bottom` the lower ones. Without rotation or skew it goes to SDL's
// rectangle fills and blits on whole pixels, which the software renderer
// does about ten times faster than triangles; anything else is drawn as
// two triangles.
void SdlCanvas::quad(Rect r, SDL_Color top, SDL_Color bottom, const Texture* image) {
    SDL_Texture* texture = image ? image->texture : nullptr;
    const AffineTransform& t = transform;
    const bool uniform = top.r == bottom.r && top.g == bottom.g && top.b == bottom.b && top.a == bottom.a;
    // Negative scales are kept out because an SDL_Rect cannot mirror. A flipped image goes through
    // the triangles below, where the texture coordinates travel with their corners.
    if (uniform && t.b == 0 && t.c == 0 && t.a > 0 && t.d > 0) {
        // The edges are rounded, not the width, so rectangles that share an edge meet without a
        // gap or an overlap. At scale 1, one from 10.4 to 20.6 covers pixels 10 up to 21, and its
        // neighbour starting at 20.6 begins at 21.
        const int x0 = int(std::lround(t.a * r.minX() + t.tx)), x1 = int(std::lround(t.a * r.maxX() + t.tx));
        const int y0 = int(std::lround(t.d * r.minY() + t.ty)), y1 = int(std::lround(t.d * r.maxY() + t.ty));
        // A sliver whose edges round to the same pixel, such as 10.1 to 10.4, vanishes. Leaving
        // before the recorder is asked keeps measuring and drawing in agreement.
        if (x1 <= x0 || y1 <= y0) return;
        const SDL_Rect pixels{x0, y0, x1 - x0, y1 - y0};
        if (recorder) {
            // The stamp takes in the final pixels, the tint and the image's serial, so a change in
            // one of them is folded into it. `bottom` equals `top` here and need not be added.
            recorder->stamp = mix(mix(mix(recorder->stamp, bits(pixels)), bits(top)), image ? image->serial : 0);
            // The two flags tell whether the image is stretched from its own size, and whether the
            // box is covered with fully opaque pixels.
            recorder->add(toPixelRect(pixels), image && (pixels.w != image->width || pixels.h != image->height),
                          top.a == 255 && (!image || image->opaque));
            return;
        }
        if (texture) {
            // Unfaded, an opaque image is a copy (blending it at full alpha takes SDL's slowest path).
            SDL_SetTextureBlendMode(texture,
                                    image->opaque && top.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            // A texture keeps its colour and alpha modulation between draws, so both are set
            // before each blit, even for plain white.
            SDL_SetTextureColorMod(texture, top.r, top.g, top.b);
            SDL_SetTextureAlphaMod(texture, top.a);
            SDL_RenderCopy(renderer_, texture, nullptr, &pixels);
        } else {
            // An opaque fill needs no blending, the slow part of a fill.
            SDL_SetRenderDrawBlendMode(renderer_, top.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, top.r, top.g, top.b, top.a);
            SDL_RenderFillRect(renderer_, &pixels);
            // Blending is put back because untextured triangles in geometry use the renderer's
            // draw blend mode; left at NONE, a translucent rounded rectangle would overwrite what
            // lies beneath it.
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
        return;
    }
    // An earlier blit may have left this texture at NONE, which would ignore a fade. Tint and
    // opacity travel in the vertex colours here, so the texture's own modulation is neutral.
    if (texture && !recorder) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    const SDL_Vertex v[4] = {vertex({r.minX(), r.minY()}, top, {0, 0}), vertex({r.maxX(), r.minY()}, top, {1, 0}),
                             vertex({r.minX(), r.maxY()}, bottom, {0, 1}),
                             vertex({r.maxX(), r.maxY()}, bottom, {1, 1})};
    // The corners are upper left, upper right, lower left, lower right; the two triangles share
    // the diagonal from upper right to lower left.
    static const int indices[6] = {0, 1, 2, 1, 3, 2};
    geometry(image, v, 4, indices, 6);
}

// Triangles, drawn or, while measuring, recorded with the box around them.
void SdlCanvas::geometry(const Texture* image, const SDL_Vertex* v, int count, const int* indices, int indexCount) {
    if (!recorder) {
        SDL_Rect clip;
        if (image || !indices || !SDL_RenderIsClipEnabled(renderer_)) {
            SDL_RenderGeometry(renderer_, image ? image->texture : nullptr, v, count, indices, indexCount);
            return;
        }
        // A redraw of a small area: the software renderer sets up every
        // triangle it is given, so those that miss the area are left out
        // (a fan around an alert box is mostly outside it). They would draw
        // nothing there; the triangles kept draw exactly as before.
        SDL_RenderGetClipRect(renderer_, &clip);
        std::vector<int> kept;
        kept.reserve(size_t(indexCount));
        for (int i = 0; i + 2 < indexCount; i += 3) {
            const SDL_FPoint& a = v[indices[i]].position;
            const SDL_FPoint& b = v[indices[i + 1]].position;
            const SDL_FPoint& c = v[indices[i + 2]].position;
            const float minX = std::min({a.x, b.x, c.x}) - 1, maxX = std::max({a.x, b.x, c.x}) + 1;
            const float minY = std::min({a.y, b.y, c.y}) - 1, maxY = std::max({a.y, b.y, c.y}) + 1;
            if (maxX < float(clip.x) || minX > float(clip.x + clip.w) || maxY < float(clip.y) ||
                minY > float(clip.y + clip.h))
                continue;
            kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
        }
        if (!kept.empty()) SDL_RenderGeometry(renderer_, nullptr, v, count, kept.data(), int(kept.size()));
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

void SdlCanvas::text_(const std::string& text, Rect box, const std::string& fontName, float fontSize, Color color,
                      TextAlignment alignment, TextOrigin origin, bool wrap) {
    if (text.empty() || fontSize <= 0 || color.a <= 0) return;
    const int pixelSize = std::max(1, int(std::lround(fontSize * pixelScale_)));
    if (origin == TextOrigin::Outside && needsShaping(text) &&
        outsideText(text, box, fontName, pixelSize, color, alignment, wrap))
        return;
    TTF_Font* font = texts_.font(fontName, pixelSize);
    if (!font) return;
    const std::string fontKey = fontName + "/" + std::to_string(pixelSize);
    std::vector<std::string> lines;
    if (wrap) {
        lines = texts_.wrappedLines(font, fontKey, text, std::max(1, int(std::floor(box.width * pixelScale_))));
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
            const float w = float(t->width) / pixelScale_;
            float x = box.x;
            if (alignment == TextAlignment::Center) x = box.x + (box.width - w) / 2;
            if (alignment == TextAlignment::Right) x = box.maxX() - w;
            textImage(*t, {x, y}, tint);
        }
        y += lineSkip;
    }
}

// A text from outside, through the shaper, in the place the program's own
// text of that font would take: aligned in the box by its advance, its first
// baseline where the font's would be, so that rows of both kinds line up.
// False when the shaper cannot draw it (no text module, no memory): the text
// is then drawn as the program's own.
bool SdlCanvas::outsideText(const std::string& text, Rect box, const std::string& fontName, int pixelSize,
                            Color color, TextAlignment alignment, bool wrap) {
    const TextShaper* shaper = TextShaper::get();
    if (!shaper) return false;
    const SDL_Color rgb = toSdl(color, 1);
    ShapedStyle style{texts_.fontFile(fontName), pixelSize, rgb.r, rgb.g, rgb.b, alignment, 0, 0};
    if (wrap) {
        style.wrapWidth = std::max(1, int(std::floor(box.width * pixelScale_)));
        style.maxHeight = std::max(1, int(std::ceil(box.height * pixelScale_)));
    }
    const ShapedTexture* shaped = texts_.shaped(*shaper, text, style);
    if (!shaped) return false;
    // Without a font of that name the shaper's own first line stands in.
    TTF_Font* font = texts_.font(fontName, pixelSize);
    const float ascent = float(font ? TTF_FontAscent(font) : shaped->extent.baseline) / pixelScale_;
    const float lineHeight = float(font ? TTF_FontHeight(font) : shaped->extent.height) / pixelScale_;
    const float baseline = (wrap ? box.y : box.y + (box.height - lineHeight) / 2) + ascent;
    const float top = baseline - float(shaped->extent.baseline) / pixelScale_;
    const float width = float(shaped->extent.width) / pixelScale_;
    float left = box.x;
    if (alignment == TextAlignment::Center) left = box.x + (box.width - width) / 2;
    if (alignment == TextAlignment::Right) left = box.maxX() - width;
    // The texture is drawn in its own colours: only the opacity applies.
    textImage(shaped->texture,
              {left - float(shaped->originX) / pixelScale_, top - float(shaped->originY) / pixelScale_},
              toSdl({1, 1, 1, color.a}, opacity));
    return true;
}

// A rendered text at its own size with its top left at topLeft, on whole
// pixels, which keep the glyphs as sharp as they were rendered.
void SdlCanvas::textImage(const Texture& texture, Point topLeft, SDL_Color tint) {
    const float w = float(texture.width) / pixelScale_, h = float(texture.height) / pixelScale_;
    const Point origin = transform.apply(topLeft);
    const Point snapped{std::round(origin.x), std::round(origin.y)};
    const AffineTransform saved = transform;
    transform = AffineTransform::translation(snapped.x - origin.x, snapped.y - origin.y).concat(transform);
    quad({topLeft.x, topLeft.y, w, h}, tint, tint, &texture);
    transform = saved;
}

}  // namespace zvp
