#include "platform/ui/Renderer.h"

#include "platform/ui/FrameStamp.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/SdlCanvas.h"
#include "platform/ui/TextCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace zvp {

namespace fs = std::filesystem;

struct Renderer::Impl {
    Impl(SDL_Renderer* r, fs::path resources, Fonts& fonts, float scale, int x, int y)
        : renderer(r), pixelScale(scale), originX(x), originY(y), images(r, resources, scale), texts(r, fonts),
          canvas(r, images, texts, scale) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r, &w, &h);
        whole = intersect({x, y, int(std::lround(320 * scale)), int(std::lround(480 * scale))}, {0, 0, w, h});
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
            frame.push_back({&view, 0, {}, {}});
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
        // Flattened to a line or a point (a wheel's rows round the back of
        // its drum): nothing of the view or its children can show.
        if (std::fabs(world.a * world.d - world.b * world.c) < 1e-6f) return;

        const uint64_t ancestorsVersion = newestVersion;
        newestVersion = std::max(newestVersion, view.drawnStateVersion());
        if (measuring) {
            measureOwn(view, {newestVersion, world, alpha, clip ? intersect(toPixelRect(*clip), whole) : whole, b},
                       index);
        } else if (drawOwn) {
            drawOwnContent(view, world, alpha, b);
        }
        visitChildren(view, b, world, alpha, measuring);
        newestVersion = ancestorsVersion;
        if (measuring) {
            Extent& e = extents[index];
            e.descendants = frame.size() - index - 1;
            for (size_t i = index; i < frame.size(); ++i) e.tree = unite(e.tree, frame[i].rect);
        } else if (culling && cull) {
            cursor = index + 1 + extents[index].descendants;
        }
    }

    void drawOwnContent(const View& view, const AffineTransform& world, float alpha, const Rect& b) {
        canvas.transform = world;
        canvas.opacity = alpha;
        if (view.backgroundColor().a > 0) canvas.fillRect(b, view.backgroundColor());
        view.drawContent(canvas);
    }

    // What a view draws by itself depends on its drawn state and its
    // ancestors' (a list draws the cells of its content view), on where and
    // how opaque it is drawn, the clip and the size it is given.
    struct MeasureKey {
        uint64_t newestVersion = 0;
        AffineTransform world;
        float alpha = 0;
        PixelRect clip;
        Rect bounds;
        bool operator==(const MeasureKey&) const = default;
    };
    // What the measuring pass recorded of a view's own drawing, and when.
    struct Measured {
        MeasureKey key;
        uint64_t stamp = 0;
        PixelRect rect, opaque;
        std::vector<PixelRect> whole;  // its primitives drawn whole
        std::vector<ImageSource> images;  // the images it draws
        uint64_t pass = 0;
    };

    // Records the view's own drawing into entry `index` of the frame: what
    // the last pass recorded when nothing it depends on changed since (a
    // frame of an animation re-measures what moves, not every view).
    void measureOwn(const View& view, const MeasureKey& key, size_t index) {
        auto found = reuseMeasured ? measured.find(&view) : measured.end();
        if (found != measured.end() && found->second.key == key) {
            Measured& m = found->second;
            frame[index].stamp = m.stamp;
            frame[index].rect = m.rect;
            frame[index].opaque = m.opaque;
            for (const PixelRect& r : m.whole) recorder.whole.push_back({index, r});
            // Its images count as drawn this frame: the image cache keeps
            // what the last frame drew.
            for (const ImageSource& image : m.images) images.lookup(image);
            m.pass = measurePass;
            return;
        }
        canvas.recorder->begin(key.clip, index);
        const size_t wholeBefore = recorder.whole.size();
        drawOwnContent(view, key.world, key.alpha, key.bounds);
        frame[index].stamp = recorder.stamp;
        frame[index].rect = recorder.bounds;
        frame[index].opaque = recorder.opaque;
        Measured& m = measured[&view];
        m = {key, recorder.stamp, recorder.bounds, recorder.opaque, {}, recorder.images, measurePass};
        for (size_t i = wholeBefore; i < recorder.whole.size(); ++i) m.whole.push_back(recorder.whole[i].rect);
    }

    void visitChildren(const View& view, const Rect& b, const AffineTransform& world, float alpha, bool measuring) {
        if (view.subviews().empty()) return;
        const std::optional<SDL_Rect> outer = clip;
        if (view.clipsToBounds()) {
            const Rect box = world.boundingBox(b);
            int x0 = int(std::lround(box.minX())), y0 = int(std::lround(box.minY()));
            int x1 = int(std::lround(box.maxX())), y1 = int(std::lround(box.maxY()));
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

    AffineTransform toPixels() const {
        return AffineTransform::translation(float(originX), float(originY))
            .concat(AffineTransform::scale(pixelScale, pixelScale));
    }

    // Lists what every view of the trees draws this frame, drawing nothing.
    // A view wholly under an opaque one drawn later is listed as drawing
    // nothing: a partial redraw skips it, and its changes are not redrawn
    // (a night view over every screen costs only what moves on it).
    void measure(const std::vector<const View*>& roots, bool reuse) {
        images.beginFrame();
        reuseMeasured = reuse;
        ++measurePass;
        std::swap(previous, frame);
        frame.clear();
        extents.clear();
        recorder.whole.clear();
        clip.reset();
        canvas.recorder = &recorder;
        for (const View* root : roots)
            if (root) visit(*root, toPixels(), 1);
        canvas.recorder = nullptr;
        std::erase_if(measured, [this](const auto& entry) { return entry.second.pass != measurePass; });
        const std::vector<bool> covered = emptyCoveredViews(frame);
        coveredViews.clear();
        for (size_t i = 0; i < frame.size(); ++i)
            if (covered[i]) coveredViews.insert(frame[i].view);
        recorder.whole.erase(std::remove_if(recorder.whole.begin(), recorder.whole.end(),
                                            [&](const WholePrimitive& w) { return covered[w.view]; }),
                             recorder.whole.end());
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
            // Black around the canvas too, and nothing drawn past its edges
            // (a view parked below the screen stays out of sight).
            SDL_RenderSetClipRect(renderer, nullptr);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            clip = toSdlRect(whole);
            SDL_RenderSetClipRect(renderer, &*clip);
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
    int originX, originY;           // the target pixel of the canvas's top left corner
    ImageCache images;
    TextCache texts;
    SdlCanvas canvas;
    PixelRect whole;                // the canvas in target pixels
    std::optional<SDL_Rect> clip;   // in force while walking
    Recorder recorder;
    std::vector<DrawnView> frame;     // this frame's views in drawing order
    std::vector<Extent> extents;      // and their subtrees
    std::vector<DrawnView> previous;  // the frame before, as the target shows it
    std::unordered_set<const void*> coveredViews;  // this frame's views under an opaque one
    std::unordered_map<const View*, Measured> measured;  // the views the last pass listed
    uint64_t measurePass = 0;
    bool reuseMeasured = false;     // this pass may take what the last one measured
    uint64_t newestVersion = 0;     // while walking: the newest drawn-state version of the ancestors
    bool targetHoldsPrevious = false;
    const PixelRect* cull = nullptr;
    size_t cursor = 0;
};

// Past this share of the canvas one full redraw is cheaper than several parts.
constexpr long kFullRedrawPercent = 60;
constexpr size_t kMaxDamageRects = 4;

Renderer::Renderer(SDL_Renderer* renderer, fs::path resources, Fonts& fonts, float pixelScale, int originX,
                   int originY)
    : impl_(std::make_unique<Impl>(renderer, std::move(resources), fonts, pixelScale, originX, originY)) {}

Renderer::~Renderer() = default;

float Renderer::pixelScale() const { return impl_->pixelScale; }

bool Renderer::wasCovered(const View& view) const { return impl_->coveredViews.count(&view) > 0; }

size_t Renderer::imageBytesHeld() const { return impl_->images.bytesHeld(); }

PixelRect Renderer::canvasRect() const { return impl_->whole; }

void Renderer::drawScene(const std::vector<const View*>& roots) {
    // A whole frame may show many images not decoded yet: a first measuring
    // pass notes the ones it would draw, they are decoded together, and the
    // frame is measured again with them.
    impl_->images.deferNamedDecoding(true);
    impl_->measure(roots, false);
    impl_->images.deferNamedDecoding(false);
    impl_->images.decodeDeferred();
    impl_->measure(roots, false);
    impl_->paint(roots, nullptr);
    impl_->texts.endFrame();
    impl_->targetHoldsPrevious = true;
}

std::vector<PixelRect> Renderer::drawChanges(const std::vector<const View*>& roots) {
    Impl& m = *impl_;
    m.measure(roots, true);
    std::vector<PixelRect> damage;
    bool full = !m.targetHoldsPrevious;
    if (!full) {
        damage = coalesce(changedRects(m.previous, m.frame), kMaxDamageRects);
        // A redrawn area takes in whole every primitive the clip would cut
        // differently; growing can make areas meet, hence the repeat.
        for (bool grown = !damage.empty(); grown;) {
            grown = false;
            for (PixelRect& d : damage)
                for (const WholePrimitive& w : m.recorder.whole)
                    if (d.intersects(w.rect) && !d.contains(w.rect)) {
                        d = unite(d, w.rect);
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

void Renderer::drawViewAlone(const View& view, const AffineTransform& placement) {
    Impl& m = *impl_;
    m.images.beginFrame();
    m.clip.reset();
    m.cull = nullptr;
    SDL_RenderSetClipRect(m.renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 0);
    SDL_RenderClear(m.renderer);
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
    const Rect b = view.bounds();
    m.canvas.transform = placement;
    m.canvas.opacity = 1;
    if (view.backgroundColor().a > 0) m.canvas.fillRect(b, view.backgroundColor());
    view.drawContent(m.canvas);
    m.visitChildren(view, b, placement, 1, false);
    m.texts.endFrame();
    m.targetHoldsPrevious = false;
}

}  // namespace zvp
