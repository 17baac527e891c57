// The skin's reflection: under the battery a faded, upside-down copy of the
// lower part of the skin. It is drawn once per change of skin, never per
// frame, through the window's own drawing code.
//
// Index of this file
//   [SECTION] Bitmaps      MyCreateBitmapContext, CreateGradientImage
//   [SECTION] Reflection   reflectedImage, updateReflection
#include "app/ZelvoraProViewController.h"

#include "platform/ui/UiContext.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace zvp {

// ============================================================================
// [SECTION] Bitmaps
// ============================================================================

std::shared_ptr<Pixmap> MyCreateBitmapContext(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto bitmap = std::make_shared<Pixmap>();
    bitmap->width = width;
    bitmap->height = height;
    bitmap->rgba.assign(size_t(width) * size_t(height) * 4, 0);
    return bitmap;
}

GreyImage CreateGradientImage(int width, int height) {
    GreyImage image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.grey.resize(size_t(width) * size_t(height));
    // A linear ramp in the bitmap's own space, whose y rises from its bottom
    // edge (grey 0) to its top edge (grey 1); each row takes the value at
    // its middle. Rows are kept top first.
    for (int row = 0; row < height; ++row) {
        const double y = double(height - row) - 0.5;
        const auto grey = uint8_t(std::lround(std::clamp(y / height, 0.0, 1.0) * 255.0));
        std::fill_n(image.grey.begin() + ptrdiff_t(row) * width, width, grey);
    }
    return image;
}

// ============================================================================
// [SECTION] Reflection
// ============================================================================

std::shared_ptr<Pixmap> reflectedImage(const UiContext& ui, const View& view, uint32_t height) {
    if (height == 0) return nullptr;
    const Rect b = view.bounds();
    const int width = int(b.width);
    const int h = int(height);
    // The view drawn upside down, shifted so that only its bottom h rows
    // fall into the bitmap: its bottom row becomes the bitmap's top row.
    const auto placement = AffineTransform::translation(0, b.height).concat(AffineTransform::scale(1, -1));
    const std::shared_ptr<Pixmap> drawn = ui.pixelDrawing.drawView(view, width, h, placement);
    std::shared_ptr<Pixmap> result = MyCreateBitmapContext(width, h);
    if (!drawn || !result) return nullptr;
    // The mask is one pixel wide, stretched across: its grey is each row's opacity.
    const GreyImage mask = CreateGradientImage(1, h);
    for (int row = 0; row < h; ++row) {
        const int opacity = mask.grey[size_t(row)];
        for (int x = 0; x < width; ++x) {
            const size_t i = (size_t(row) * size_t(width) + size_t(x)) * 4;
            result->rgba[i] = drawn->rgba[i];
            result->rgba[i + 1] = drawn->rgba[i + 1];
            result->rgba[i + 2] = drawn->rgba[i + 2];
            result->rgba[i + 3] = uint8_t((drawn->rgba[i + 3] * opacity + 127) / 255);
        }
    }
    return result;
}

namespace {
// When a skin file last changed, so that a theme file written anew under
// the same name gets a new reflection.
int64_t fileStamp(const ImageSource& image) {
    if (image.kind != ImageSource::Kind::File) return 0;
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(image.name, ec);
    return ec ? -1 : int64_t(time.time_since_epoch().count());
}
}  // namespace

void ZelvoraProViewController::updateReflection() {
    const ImageSource& skin = imageViewSkin->image();
    const int64_t stamp = fileStamp(skin);
    if (!(skin == reflectedSkin_) || stamp != reflectedSkinStamp_ || !reflection_) {
        reflection_ = reflectedImage(services.ui, *imageViewSkin, reflectionHeight);
        reflectedSkin_ = skin;
        reflectedSkinStamp_ = stamp;
    }
    reflectionView->setImage(reflection_ ? ImageSource::fromPixels(reflection_) : ImageSource{});
}

}  // namespace zvp
