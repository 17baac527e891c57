// The program's own modal screens: the song picker and the photo picker
// with its move-and-scale step. Their pages share the look of the settings
// and sounds pages: the dark page with its title, a raised panel that the
// program fills with rows or thumbnails, and glossy buttons whose titles
// the program writes over them.
#include "draw_kit.h"
#include "page_kit.h"
#include "resgen.h"

namespace resgen {

namespace {

using namespace kit;

// The list or grid panel; the program lays its rows from (14, 72) on.
constexpr Rect kListPanel{10, 68, 300, 404};

void pickerPage(cairo_t* cr, double w, double h, const std::string& title) {
    drawPageBackdrop(cr, w, h, title);
    drawRaisedPanel(cr, kListPanel, 12);
}

}  // namespace

void registerPickerImages(Registry& reg) {
    reg.image("song_picker_backdrop.png", 320, 480,
              [](cairo_t* cr, double w, double h) { pickerPage(cr, w, h, "Songs"); }, Depth::DitheredFromTen);
    reg.image("photo_picker_backdrop.png", 320, 480,
              [](cairo_t* cr, double w, double h) { pickerPage(cr, w, h, "Photos"); }, Depth::DitheredFromTen);
    // Button faces, each drawn at the size the program shows it.
    reg.image("picker_bar_button.png", 66, 28, [](cairo_t* cr, double w, double h) {
        drawButtonFace(cr, {1, 1, w - 2, h - 3}, 7, rgb255(70, 78, 96));
    });
    reg.image("picker_cancel_button.png", 120, 42, [](cairo_t* cr, double w, double h) {
        drawButtonFace(cr, {2, 2, w - 4, h - 5}, 10, rgb255(70, 78, 96));
    });
    reg.image("picker_choose_button.png", 120, 42, [](cairo_t* cr, double w, double h) {
        drawButtonFace(cr, {2, 2, w - 4, h - 5}, 10, rgb255(46, 160, 70));
    });
}

}  // namespace resgen
