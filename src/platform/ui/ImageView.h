// A view that shows one image stretched to its bounds: a named resource (a
// missing name shows nothing, silently), a file, or pixels the program made.
// Like the phone's image views it does not take touches by default.
#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace zvp {

// Pixels made by the program: row-major RGBA, 8 bits a channel, straight alpha.
struct Pixmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

struct ImageSource {
    enum class Kind { None, Resource, File, Pixels };
    Kind kind = Kind::None;
    std::string name;                        // resource name or file path
    std::shared_ptr<const Pixmap> pixels;    // for Kind::Pixels

    static ImageSource resource(std::string name) { return {Kind::Resource, std::move(name), nullptr}; }
    static ImageSource file(std::string path) { return {Kind::File, std::move(path), nullptr}; }
    static ImageSource fromPixels(std::shared_ptr<const Pixmap> p) { return {Kind::Pixels, {}, std::move(p)}; }
    bool operator==(const ImageSource&) const = default;
};

class ImageView : public View {
public:
    ImageView() { setUserInteractionEnabled(false); }
    explicit ImageView(Rect frame) : View(frame) { setUserInteractionEnabled(false); }

    const ImageSource& image() const { return image_; }
    void setImage(ImageSource source) {
        image_ = std::move(source);
        markSceneChanged();
    }
    void setImageNamed(const std::string& name) { setImage(ImageSource::resource(name)); }
    void setImageFile(const std::string& path) { setImage(ImageSource::file(path)); }
    void clearImage() { setImage({}); }

    std::string typeName() const override { return "image"; }
    void describe(Json& object) const override;
    // The image stretched over the bounds.
    void drawContent(Canvas& canvas) const override;

private:
    ImageSource image_;
};

}  // namespace zvp
