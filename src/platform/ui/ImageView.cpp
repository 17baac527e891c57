/*
 * Draws an image source over the view's bounds and describes it for reports: a resource or file by
 * its name, made pixels by their size alone, so a 544 x 286 pixmap reads "pixels:544x286" and a
 * null one "pixels:0x0".
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/Canvas.h"

namespace zvp {

void ImageView::describe(Json& object) const {
    switch (image_.kind) {
        case ImageSource::Kind::None: object.set("image", nullptr); break;
        case ImageSource::Kind::Resource:
        case ImageSource::Kind::File: object.set("image", image_.name); break;
        case ImageSource::Kind::Pixels:
            object.set("image", "pixels:" + std::to_string(image_.pixels ? image_.pixels->width : 0) + "x" +
                                    std::to_string(image_.pixels ? image_.pixels->height : 0));
            break;
    }
}

void ImageView::drawContent(Canvas& canvas) const {
    if (image_.kind != ImageSource::Kind::None) canvas.drawImage(image_, bounds());
}

}  // namespace zvp
