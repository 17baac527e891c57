// The pieces every page of the program is made of, drawn as the screens of
// images_screens.cpp draw them, for the pictures other files make: the dark
// page with its title, a raised dark panel, a glossy button face.
#pragma once

#include "draw_kit.h"

#include <string>

namespace resgen {

// The dark page with a glowing title rule, the title centred at the top; a
// page that covers the navigation bar (its gradient runs to the bottom).
void drawPageBackdrop(cairo_t* cr, double w, double h, const std::string& title);
// A raised dark panel for groups of rows.
void drawRaisedPanel(cairo_t* cr, kit::Rect r, double radius);
// A glossy button face of colour base with a soft shadow under it.
void drawButtonFace(cairo_t* cr, kit::Rect r, double radius, kit::Color base);

}  // namespace resgen
