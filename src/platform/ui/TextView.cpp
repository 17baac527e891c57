#include "platform/ui/TextView.h"

namespace zvp {

void TextView::describe(Json& object) const {
    object.set("text", text_);
    object.set("font", fontName_);
    object.set("fontSize", fontSize_);
    Json color = Json::array();
    color.push(textColor_.r).push(textColor_.g).push(textColor_.b).push(textColor_.a);
    object.set("textColor", color);
    object.set("alignment", alignment_ == TextAlignment::Left ? "left" : alignment_ == TextAlignment::Center ? "center" : "right");
}

}  // namespace zvp
