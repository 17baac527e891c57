// Drawing into pixels instead of onto the screen: a view with its subviews
// (the skin's reflection is made from one) and the decoded pixels of an
// image. Both go through the window's drawing code, so the pixels are the
// ones the screen shows. Each call draws afresh: meant for a picture made
// once per change (a new skin), never once a frame. Main thread only.
#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <filesystem>
#include <memory>

namespace zvp {

class Fonts;

class PixelDrawing {
public:
    // resources: where named images are found; fonts (which outlive the
    // drawing) draw the text.
    PixelDrawing(std::filesystem::path resources, Fonts& fonts);

    // Draws view and its subviews into a width x height pixmap, transparent
    // where nothing is drawn. placement maps the view's bounds space to the
    // pixmap's pixels (a flip such as scale(1, -1) mirrors it). The view's
    // own centre, transform, alpha and hidden flag are not applied: they
    // place it in its parent. Its subviews are drawn as the screen shows
    // them. Null for an empty size or when drawing fails (logged).
    std::shared_ptr<Pixmap> drawView(const View& view, int width, int height,
                                     const AffineTransform& placement) const;

    // The pixels of an image source at its own size: a named resource (the
    // plain file, not its @2x one), a file, or a copy of program-made
    // pixels. Null when there is none or it cannot be decoded.
    std::shared_ptr<Pixmap> imagePixels(const ImageSource& image) const;

private:
    std::filesystem::path resources_;
    Fonts& fonts_;
};

}  // namespace zvp
