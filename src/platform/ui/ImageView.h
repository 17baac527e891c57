// A view that shows one image stretched to its bounds: a named resource (a
// missing name shows nothing, silently), a file, or pixels the program made.
// Like the phone's image views it does not take touches by default.
#pragma once

#include "platform/images/Pixmap.h"
#include "platform/ui/View.h"

#include <string>

namespace zvp {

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
