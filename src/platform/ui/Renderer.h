// Draws view trees with an SDL renderer onto a 320 x 480 point canvas at a
// pixel density of its own (1 pixel per point, 2 when scaled 2x, 1.25, ...),
// placed anywhere on the target: what lies around it is black, and nothing
// is drawn past its edges.
//
// The tree is walked back to front. Hidden views and their children are
// skipped, alpha multiplies down the tree, transforms act around the anchor
// point, a view's bounds origin offsets its children, and clipsToBounds clips
// the children to the box around the view's bounds. Presentation values are
// drawn while a view animates. Images are decoded when first drawn and kept
// as textures within a budget (ImageCache): named resources (name@2x.png
// when drawing at 2x or more and it exists), files (read again when their
// modification time or size changes) and pixels the program made; an image
// wholly outside what can show (a slide beside the one in view) is not
// decoded. Text is drawn with SDL2_ttf at the pixel density, so it stays
// crisp when the window is scaled.
//
// Between frames it redraws only what changed: each frame it first lists
// what every view would draw (a stamp of the primitives and the box around
// their pixels) and compares the list with the last frame's; the areas that
// differ are cleared and redrawn with everything that overlaps them, back
// to front, so the result is the pixels a full redraw gives. A view whose
// drawn state and its ancestors' are as they were, drawn at the same place,
// keeps what it listed last time, so a frame costs what changed (a picture
// file changed on disk shows once its view changes or a full redraw comes).
//
// Owns its textures, not the SDL_Renderer nor the fonts (the UI context's,
// shared with the text measurement). Main thread only.
#pragma once

#include "platform/ui/Damage.h"
#include "platform/ui/View.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

struct SDL_Renderer;

namespace zvp {

class Fonts;

class Renderer {
public:
    // fonts outlives the renderer. The canvas's top left corner lies on the
    // target's pixel (originX, originY).
    Renderer(SDL_Renderer* renderer, std::filesystem::path resources, Fonts& fonts, float pixelScale,
             int originX = 0, int originY = 0);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears the target to black and draws the trees, first one at the
    // back. Each root is placed in the canvas by its own frame. Does not
    // present.
    void drawScene(const std::vector<const View*>& roots);

    // Redraws what changed since the last drawScene or drawChanges, on a
    // target that still holds that frame, and returns the pixel rectangles
    // that were redrawn: none when nothing changed, the whole canvas when
    // most of it did or the target's content is unknown. Does not present.
    std::vector<PixelRect> drawChanges(const std::vector<const View*>& roots);

    // The target no longer holds the last frame: the next drawChanges
    // redraws everything.
    void forgetTarget();

    // Clears the target to transparent and draws view and its subviews with
    // placement taking the view's bounds space to pixels; the view's own
    // position, transform, alpha and hidden flag are not applied. Leaves the
    // target's content unknown to drawChanges.
    void drawViewAlone(const View& view, const AffineTransform& placement);

    // Whether the last frame found the view wholly under an opaque view
    // drawn after it (so that nothing it drew showed).
    bool wasCovered(const View& view) const;

    float pixelScale() const;
    // The bytes of the decoded images it keeps (ImageCache's budget).
    size_t imageBytesHeld() const;
    // Where the canvas lies on the target, in pixels.
    PixelRect canvasRect() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zvp
