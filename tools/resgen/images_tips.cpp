// The Tips screen (backdrop, 19 slides, page dots) and the Apps screen.
//
// Index of this file:
//   [SECTION] Shared helpers
//   [SECTION] Tip pictures
//   [SECTION] Tip slides, backdrop and page dots
//   [SECTION] Apps screen
//   [SECTION] Registration
#include "draw_kit.h"
#include "resgen.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace resgen {
namespace {

using kit::Color;
using kit::Font;
using kit::Rect;
using kit::rgb;
using kit::rgb255;
using kit::circle;
using kit::withShadow;
using Painter = std::function<void(cairo_t*)>;

// ---------------------------------------------------------------------------
// [SECTION] Shared helpers
// ---------------------------------------------------------------------------

const Color white = rgb(1, 1, 1);
const Color black = rgb(0, 0, 0);
// This count sizes the dot row, the strip behind it, the set of indicator images and the "of 19"
// captions, while the slides are registered from the length of the list in tips(). Adding or
// removing a slide therefore means changing both, and also the number written out in the intro
// slide's text.
constexpr int kTipCount = 19;
// The screens' numbers on the nav bar, for the highlight drawn on their pictures.
constexpr int kTipsScreen = 4, kAppsScreen = 6;

// Paints a disc whose colour fades from the given alpha at its centre to zero exactly at the
// radius, so the circle that bounds the fill leaves no visible rim. Both stops carry the same
// colour, and only the alpha changes between them.
void radialGlow(cairo_t* cr, double cx, double cy, double radius, Color c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    circle(cr, cx, cy, radius);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // Setting the source gave the context its own reference to the pattern, so the reference from
    // the create call must be dropped here or each glow would leak one.
    cairo_pattern_destroy(p);
}

// A glossy rounded app tile carrying an emoji, as on a home screen.
void appTile(cairo_t* cr, Rect r, Color base, const std::string& emoji, double gloss) {
    // The corner radius follows the tile's width, so tiles of different sizes keep the same shape:
    // a 68 point tile gets about 15, a 39 point one about 8.6.
    const double radius = r.w * 0.22;
    kit::fillRoundedRect(cr, {r.x, r.y + 2, r.w, r.h}, radius, rgb(0, 0, 0, 0.45));
    kit::fillVertical(cr, r, radius, kit::mix(base, white, 0.30), kit::mix(base, black, 0.30));
    // A margin of 17% on each side leaves 66% of the tile for the emoji. It is drawn before the
    // gloss so that the highlight lies over it as well as over the tile.
    kit::drawEmoji(cr, emoji, {r.x + r.w * 0.17, r.y + r.h * 0.17, r.w * 0.66, r.h * 0.66});
    kit::glossHighlight(cr, r, radius, gloss);
    // A one point stroke is centred on its path, so the path is moved in by half a point to cover
    // one whole row of pixels and stay inside the tile. The radius shrinks by the same half point
    // to keep the corners concentric.
    kit::roundedRect(cr, {r.x + 0.5, r.y + 0.5, r.w - 1, r.h - 1}, radius - 0.5);
    kit::setColor(cr, rgb(1, 1, 1, 0.3));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The dark screen background shared by the Tips and Apps screens.
void screenBackground(cairo_t* cr, double w, double h, Color top, Color bottom, double dotAlpha) {
    kit::fillVertical(cr, {0, 0, w, h}, 0, top, bottom);
    // On a 320 x 480 screen the glow is centred at (160, 201.6) with a radius of 288. It runs past
    // all four edges and has faded out by the corners, so it reads as a light behind the content
    // and not as a disc.
    radialGlow(cr, w / 2, h * 0.42, w * 0.9, kit::palette::accent, 0.07);
    kit::dots(cr, {0, 0, w, h}, 8, 0.8, rgb(1, 1, 1, dotAlpha));
}

// A glossy title bar across the top of a screen.
void titleBar(cairo_t* cr, double w, double h, const std::string& title, Color base) {
    kit::fillVertical(cr, {0, 0, w, h}, 0, kit::mix(base, white, 0.16), kit::mix(base, black, 0.35));
    kit::glossHighlight(cr, {0, 0, w, h}, 0, 0.22);
    // The accent line takes the last row inside the bar's height, so it must come after the
    // gradient and the gloss, which cover that row too.
    cairo_rectangle(cr, 0, h - 1, w, 1);
    kit::setColor(cr, kit::mix(kit::palette::accent, black, 0.2));
    cairo_fill(cr);
    // The shade falls outside the height passed in: a bar of 49 also darkens rows 49 to 52. The
    // screen background has to be painted before the bar, or it would cover this shade.
    cairo_rectangle(cr, 0, h, w, 3);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, h, 0, h + 3);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0.45);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    kit::drawTextShadowed(cr, title, {0, 0, w, h}, Font{"Liberation Sans", 21, true}, kit::palette::text);
}

// ---------------------------------------------------------------------------
// [SECTION] Tip pictures (centred on the slide's picture spot)
// ---------------------------------------------------------------------------

constexpr double kPictureX = 160, kPictureY = 130;
// The box is centred on kPictureX and kPictureY, but with the numbers written out again. Moving
// the picture spot means changing these, the badge box and the fixed positions in the painters
// below as well.
const Rect kPictureBox{160 - 44, 130 - 44, 88, 88};
// It spans 188 to 230 across and 150 to 192 down, so it overlaps the lower right corner of an
// emoji shifted 8 points to the left.
const Rect kBadgeBox{188, 150, 42, 42};

// A settings switch in its off position: grey track, knob on the left.
void offSwitch(cairo_t* cr, double x, double y) {
    // The track's size is fixed at 52 x 30, and the radii, the label and the knob below are all
    // measured for it. A radius of 15, half the height, makes the ends round.
    const Rect track{x, y, 52, 30};
    kit::fillRoundedRect(cr, {track.x, track.y + 1.5, track.w, track.h}, 15, rgb(0, 0, 0, 0.5));
    kit::fillVertical(cr, track, 15, rgb255(120, 126, 138), rgb255(178, 184, 194));
    kit::roundedRect(cr, {track.x + 0.5, track.y + 0.5, track.w - 1, track.h - 1}, 14.5);
    kit::setColor(cr, rgb(0, 0, 0, 0.35));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The label takes the right part of the track, from 26 to 50 points in, because the knob
    // covers the left part up to 27.5.
    kit::drawText(cr, "OFF", {track.x + 26, track.y, 24, track.h}, Font{"Liberation Sans", 9, true},
                  rgb255(60, 64, 72), kit::Align::Center);
    // The knob's shadow is half a point larger than the knob and 0.8 lower, and is painted first,
    // so only a thin dark rim shows around the knob.
    circle(cr, track.x + 15, track.y + 15.8, 13);
    kit::setColor(cr, rgb(0, 0, 0, 0.3));
    cairo_fill(cr);
    cairo_pattern_t* knob = cairo_pattern_create_linear(0, track.y + 2, 0, track.y + 28);
    cairo_pattern_add_color_stop_rgb(knob, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(knob, 1, 0.82, 0.84, 0.87);
    circle(cr, track.x + 15, track.y + 15, 12.5);
    cairo_set_source(cr, knob);
    cairo_fill(cr);
    cairo_pattern_destroy(knob);
}

// A horizontal slider set low, for brightness and volume.
void lowSlider(cairo_t* cr, double y, Color accent) {
    // The knob stands 24 points along a track of 120, which shows the setting at 20%.
    const double x0 = 100, x1 = 220, knobX = 124;
    kit::fillRoundedRect(cr, {x0, y - 3, x1 - x0, 6}, 3, rgb(0, 0, 0, 0.5));
    // The coloured part ends at the knob's centre, so its rounded right end is hidden once the
    // knob is drawn over it.
    kit::fillRoundedRect(cr, {x0, y - 3, knobX - x0, 6}, 3, accent);
    circle(cr, knobX, y + 1, 9);
    kit::setColor(cr, rgb(0, 0, 0, 0.35));
    cairo_fill(cr);
    circle(cr, knobX, y, 8.5);
    kit::setColor(cr, rgb255(240, 242, 246));
    cairo_fill(cr);
}

// Draws a round badge with a white cross, centred on the given point. It is 30 points wide, and
// its shadow reaches 1.5 points further down.
void crossBadge(cairo_t* cr, double cx, double cy) {
    circle(cr, cx, cy + 1.5, 15);
    kit::setColor(cr, rgb(0, 0, 0, 0.4));
    cairo_fill(cr);
    circle(cr, cx, cy, 15);
    kit::setColor(cr, kit::palette::warning);
    cairo_fill(cr);
    kit::glossHighlight(cr, {cx - 15, cy - 15, 30, 30}, 15, 0.4);
    kit::setColor(cr, white);
    // Both arms go into one path and are stroked together. Each reaches 6 points from the centre
    // along both axes, about 8.5 along the diagonal, so even with round ends they stay well inside
    // the radius of 15.
    cairo_set_line_width(cr, 3.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx - 6, cy - 6);
    cairo_line_to(cr, cx + 6, cy + 6);
    cairo_move_to(cr, cx + 6, cy - 6);
    cairo_line_to(cr, cx - 6, cy + 6);
    cairo_stroke(cr);
}

// The slides' Wi-Fi picture: the icon's symbol, about two and a half times as big.
void wifiSymbol(cairo_t* cr, double cx, double cy, double scale) { kit::wifiSymbol(cr, cx, cy, 2.45 * scale); }

// Draws an arrowhead 12 points wide and 24 high around (x, y), pointing right for direction 1 and
// left for -1, because the sign mirrors the horizontal offsets. It sets no colour, so the caller
// must do that first.
void chevron(cairo_t* cr, double x, double y, int direction) {
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, x - direction * 6, y - 12);
    cairo_line_to(cr, x + direction * 6, y);
    cairo_line_to(cr, x - direction * 6, y + 12);
    cairo_stroke(cr);
}

using TipPainter = std::function<void(cairo_t*, Color accent)>;

// The four factories from here on each return a painter that owns its strings, moved into the
// lambda, so it stays valid after the factory's arguments are gone. This one ignores the slide's
// accent.
TipPainter emojiPicture(std::string emoji) {
    return [emoji = std::move(emoji)](cairo_t* cr, Color) { kit::drawEmoji(cr, emoji, kPictureBox); };
}

// The emoji moves 14 points left, to 102 to 190, to make room for the switch at 184 to 236. The
// two overlap slightly, and the switch is drawn second so that it lies on top.
TipPainter emojiSwitchedOff(std::string emoji) {
    return [emoji = std::move(emoji)](cairo_t* cr, Color) {
        kit::drawEmoji(cr, emoji, {kPictureBox.x - 14, kPictureBox.y, kPictureBox.w, kPictureBox.h});
        offSwitch(cr, 184, 160);
    };
}

// The emoji moves left by 8 points so that emoji and badge together look centred. The badge is
// drawn last to cover the emoji's corner.
TipPainter emojiWithBadge(std::string emoji, std::string badge) {
    return [emoji = std::move(emoji), badge = std::move(badge)](cairo_t* cr, Color) {
        kit::drawEmoji(cr, emoji, {kPictureBox.x - 8, kPictureBox.y, kPictureBox.w, kPictureBox.h});
        kit::drawEmoji(cr, badge, kBadgeBox);
    };
}

// Raising the emoji by 8 points puts the bottom of its box at 166, which leaves 9.5 points above
// the slider's knob. This is the one factory whose painter uses the accent, for the filled part of
// the track.
TipPainter emojiWithSlider(std::string emoji) {
    return [emoji = std::move(emoji)](cairo_t* cr, Color accent) {
        kit::drawEmoji(cr, emoji, {kPictureBox.x, kPictureBox.y - 8, kPictureBox.w, kPictureBox.h});
        lowSlider(cr, 184, accent);
    };
}

// ---------------------------------------------------------------------------
// [SECTION] Tip slides, backdrop and page dots
// ---------------------------------------------------------------------------

struct Tip {
    // The three texts are plain pointers, and copying a Tip copies only the pointers. They must
    // point at text that lasts for the whole run, as the string literals in tips() do.
    const char* file;
    const char* title;
    const char* text;
    // Called with the slide's accent after the card and the halo are drawn, so it paints over them
    // in the slide's own coordinates.
    TipPainter picture;
};

// A slide's place in this list, not the number in its file name, decides its caption and its
// accent. The file names skip 16, so the one ending in 17 is captioned "Tip 16 of 19".
std::vector<Tip> tips() {
    return {
        {"intro_screen_1.png", "Make Every Charge Count",
         "Swipe to browse 19 tips that make your charge last longer.",
         [](cairo_t* cr, Color accent) {
             kit::drawEmoji(cr, "🔋", kPictureBox);
             // The chevrons take whatever colour is current, so it is set after the emoji and just
             // before them. They stand 78 points to each side of the picture's centre, outside the
             // ring of radius 60.
             kit::setColor(cr, kit::mix(accent, white, 0.3));
             chevron(cr, 82, kPictureY, -1);
             chevron(cr, 238, kPictureY, 1);
         }},
        {"bluetooth_screen_2.png", "Turn Off Bluetooth",
         "A wireless radio that is on keeps listening for devices. Switch Bluetooth off whenever no "
         "headset, keyboard or watch is connected.",
         emojiSwitchedOff("🎧")},
        {"brightness_screen_3.png", "Lower the Brightness",
         "The screen is the biggest drain on most devices. Dim it to a comfortable level, or let "
         "automatic brightness do it for you.",
         emojiWithSlider("🔅")},
        {"wifi_screen_4.png", "Prefer Wi-Fi",
         "Wi-Fi needs less power than mobile data for the same download. Use it whenever a trusted "
         "network is in reach.",
         [](cairo_t* cr, Color) {
             withShadow(cr, 2, 0.45, [](cairo_t* c) { wifiSymbol(c, kPictureX, kPictureY + 28, 1.3); });
         }},
        {"vibrate_screen_5.png", "Turn Off Vibration",
         "The vibration motor uses more power than the ringer. Turn vibration off for calls and "
         "alerts when a sound is enough.",
         emojiSwitchedOff("📳")},
        {"exit_apps_screen_6.png", "Quit Unused Apps",
         "Apps left open can keep working in the background. Close the ones you are not using, "
         "especially games, maps and video.",
         [](cairo_t* cr, Color) {
             kit::drawEmoji(cr, "📱", {kPictureBox.x - 8, kPictureBox.y, kPictureBox.w, kPictureBox.h});
             // The badge covers 191 to 221 across, so it overlaps the right edge of the shifted
             // phone's box, which ends at 196.
             crossBadge(cr, 206, 168);
         }},
        {"disable_location_screen_7.png", "Limit Location Use",
         "Satellite positioning is one of the hungriest features. Turn location services off, or "
         "allow them only for the apps that need them.",
         emojiSwitchedOff("📍")},
        {"networks_wifi_screen_8.png", "Join Known Networks",
         "Searching for Wi-Fi networks costs power. Join the networks you trust and stop the device "
         "from asking to join new ones.",
         [](cairo_t* cr, Color accent) {
             kit::drawEmoji(cr, "🏠", {kPictureBox.x - 10, kPictureBox.y + 8, kPictureBox.w - 6, kPictureBox.h - 6});
             withShadow(cr, 1.5, 0.45, [accent](cairo_t* c) {
                 kit::setColor(c, kit::mix(accent, white, 0.35));
                 // The scale passes through the helper above, which multiplies it by 2.45: 0.55
                 // becomes about 1.35 here, against about 3.2 for the 1.3 of the Wi-Fi slide.
                 wifiSymbol(c, 205, 128, 0.55);
             });
         }},
        {"turn_off_3g_screen_9.png", "Turn Off Mobile Data",
         "A weak signal makes the mobile radio work hard. Turn mobile data off when you do not need "
         "it, and use Wi-Fi instead.",
         emojiSwitchedOff("📶")},
        {"fetch_data_less_often_screen_10.png", "Fetch Less Often",
         "Every check for new mail and data wakes the radio. Fetch every hour, or only when you "
         "open the app, instead of every few minutes.",
         emojiWithBadge("📬", "⏱️")},
        {"ideal_temperature_screen_11.png", "Keep It Cool",
         "Batteries work best between 16 and 22 °C. Heat above 35 °C can cost capacity for good: "
         "keep devices out of the sun and hot cars.",
         [](cairo_t* cr, Color accent) {
             // The emoji bitmap is square with the thermometer in its middle.
             kit::drawEmoji(cr, "🌡️", {62, 82, 96, 96});
             // Both lines of text start inside the emoji's box, which ends at 158, because the
             // right part of that box is empty. Left alignment keeps them at a fixed distance from
             // the thermometer.
             kit::drawTextShadowed(cr, "16–22", {136, 98, 110, 38}, Font{"Liberation Sans", 32, true},
                                   kit::palette::text, kit::Align::Left);
             kit::drawTextShadowed(cr, "°C ideal", {138, 134, 110, 24}, Font{"Liberation Sans", 16, true},
                                   kit::mix(accent, white, 0.25), kit::Align::Left);
         }},
        {"update_software_screen_12.png", "Update Your Software",
         "System updates often bring better power management. Install them when they are offered, "
         "ideally while the device is charging.",
         emojiWithBadge("💻", "🔄")},
        {"decrease_volume_screen_13.png", "Turn the Volume Down",
         "Loud playback makes the speaker and amplifier work harder. Lower the volume, or listen on "
         "headphones at a moderate level.",
         emojiWithSlider("🔉")},
        {"turn_off_eq_screen_14.png", "Turn Off the Equaliser",
         "The equaliser processes every second of music you play. Leave it off unless you really "
         "hear the difference.",
         emojiSwitchedOff("🎚️")},
        {"lock_immediately_screen_15.png", "Lock the Screen Quickly",
         "Set the automatic lock to a short delay, such as one minute, so the screen goes dark soon "
         "after you stop using it.",
         [](cairo_t* cr, Color accent) {
             // The lock's box moves left to 106 to 194, so the chip, which starts at 186, covers
             // only its lower right corner.
             kit::drawEmoji(cr, "🔒", {kPictureBox.x - 10, kPictureBox.y, kPictureBox.w, kPictureBox.h});
             const Rect chip{186, 158, 58, 28};
             kit::fillRoundedRect(cr, {chip.x, chip.y + 1.5, chip.w, chip.h}, 14, rgb(0, 0, 0, 0.45));
             kit::glossyPanel(cr, chip, 14, kit::mix(accent, black, 0.25));
             kit::drawText(cr, "1 min", chip, Font{"Liberation Sans", 14, true}, white, kit::Align::Center);
         }},
        {"turn_off_notifications_screen_17.png", "Fewer Notifications",
         "Each notification lights up the screen and wakes the device. Turn them off for apps that "
         "do not need your attention.",
         emojiSwitchedOff("🔔")},
        {"turn_off_sounds_screen_18.png", "Turn Off Sounds",
         "Key clicks, lock sounds and other effects add up over a day. Switch off the system sounds "
         "you can live without.",
         emojiPicture("🔇")},
        {"turn_off_push_mail_screen_19.png", "Turn Off Push Mail",
         "Push keeps a connection open to deliver mail the moment it arrives. Fetch on a schedule "
         "instead to save power.",
         emojiSwitchedOff("📧")},
        {"upgrade_screen_20.png", "Stay Up To Date",
         "Keep the system and Zelvora Pro up to date: each new version brings fixes and smarter "
         "battery readings.",
         emojiWithBadge("📲", "🆙")},
    };
}

// Slides alternate between the two accents of the house palette.
Color tipAccent(int index) { return index % 2 == 0 ? kit::palette::accent : kit::palette::charge; }

// One slide: a dark glossy card over the backdrop (transparent around it, so
// the backdrop shows between cards while swiping), a title band in the
// slide's accent, the picture on a soft halo, the tip text and a caption.
void drawTipSlide(cairo_t* cr, double w, const Tip& tip, int index) {
    // The index counts from zero, so the first slide gets the palette's accent colour and the
    // second its charge colour.
    const Color accent = tipAccent(index);
    // The card ends at 351 and its shadow at 354, inside the 357 points registered for a slide.
    // The height is fixed here, so a change to either number must keep that room.
    const Rect card{12, 6, w - 24, 345};
    const double radius = 18;
    kit::fillRoundedRect(cr, {card.x, card.y + 3, card.w, card.h}, radius, rgb(0, 0, 0, 0.45));
    kit::fillVertical(cr, card, radius, kit::mix(kit::palette::panel, white, 0.06),
                      kit::mix(kit::palette::background, black, 0.2));

    // Title band, clipped to the card's rounded top.
    cairo_save(cr);
    // The band itself has square corners, and the clip cuts them to the card's outline. The clip
    // lasts until the restore below, so everything drawn after that is free of it again.
    kit::roundedRect(cr, card, radius);
    cairo_clip(cr);
    const Rect band{card.x, card.y, card.w, 50};
    kit::fillVertical(cr, band, 0, kit::mix(accent, white, 0.12), kit::mix(accent, black, 0.45));
    kit::glossHighlight(cr, band, 0, 0.30);
    cairo_rectangle(cr, band.x, band.y + band.h, band.w, 1);
    kit::setColor(cr, rgb(0, 0, 0, 0.5));
    cairo_fill(cr);
    cairo_restore(cr);
    kit::drawTextShadowed(cr, tip.title, {band.x + 8, band.y + 1, band.w - 16, band.h},
                          Font{"Liberation Sans", 21, true}, white);

    // With its centre at 130 and a radius of 74 the glow begins at 56, exactly where the title
    // band ends, so it does not tint the band.
    radialGlow(cr, kPictureX, kPictureY, 74, accent, 0.32);
    circle(cr, kPictureX, kPictureY, 60);
    kit::setColor(cr, rgb(accent.r, accent.g, accent.b, 0.35));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The picture comes after the halo and the ring, because several pictures reach across the
    // ring and have to cover it.
    tip.picture(cr, accent);

    // The text has a box of 260 x 104 points that ends at 306, 8 points above the caption. A
    // longer tip has to fit that space, since nothing below moves to make room.
    kit::drawText(cr, tip.text, {card.x + 18, 202, card.w - 36, 104}, Font{"Liberation Sans", 15.5, false},
                  kit::palette::text, kit::Align::Center, true);

    const std::string caption = "Tip " + std::to_string(index + 1) + " of " + std::to_string(kTipCount);
    // The pill is centred on the slide and ends at 338, 13 points above the card's lower edge. Its
    // radius of 12 is half its height.
    const Rect pill{w / 2 - 50, 314, 100, 24};
    kit::fillRoundedRect(cr, pill, 12, rgb(accent.r, accent.g, accent.b, 0.16));
    kit::roundedRect(cr, {pill.x + 0.5, pill.y + 0.5, pill.w - 1, pill.h - 1}, 11.5);
    kit::setColor(cr, rgb(accent.r, accent.g, accent.b, 0.5));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    kit::drawText(cr, caption, pill, Font{"Liberation Sans", 12, true}, kit::mix(accent, white, 0.3),
                  kit::Align::Center);

    // The card's outline is drawn last so that the title band, which reaches the card's edges,
    // does not cover it.
    kit::roundedRect(cr, {card.x + 0.5, card.y + 0.5, card.w - 1, card.h - 1}, radius - 0.5);
    kit::setColor(cr, rgb(1, 1, 1, 0.16));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// Page dots: 19 centred dots, the k-th (1-based) marked, on transparency.
constexpr double kDotSpacing = 12.5;

// Draws the whole row for one page. The mark is chosen by comparing the 1-based position, so a
// number outside 1 to 19 would give a row with no dot marked.
void drawPageDots(cairo_t* cr, double w, double h, int marked) {
    // The row has 18 gaps of 12.5, or 225 points. On a width of 320 the first dot lies at 47.5,
    // the tenth at 160 and the last at 272.5.
    const double first = w / 2 - kDotSpacing * (kTipCount - 1) / 2.0, cy = h / 2;
    for (int i = 1; i <= kTipCount; ++i) {
        const double x = first + kDotSpacing * (i - 1);
        if (i == marked) {
            // The glow's radius of 8.5 just fits the image: at a height of 18 the centre is at 9,
            // so the glow is not cut off at the top or bottom.
            radialGlow(cr, x, cy, 8.5, kit::palette::accent, 0.55);
            circle(cr, x, cy, 4.2);
            kit::setColor(cr, kit::mix(kit::palette::accent, white, 0.45));
            cairo_fill(cr);
        } else {
            circle(cr, x, cy, 3);
            kit::setColor(cr, rgb(1, 1, 1, 0.28));
            cairo_fill(cr);
        }
    }
}

// Paints from back to front: the background over the whole screen, the title bar, the strip for
// the dots and at last the nav bar. The background is opaque in effect, so it has to come first.
void drawTipsBackdrop(cairo_t* cr, double w, double h) {
    screenBackground(cr, w, h, rgb255(30, 35, 46), rgb255(10, 11, 15), 0.035);
    titleBar(cr, w, 49, "Battery Tips", rgb255(36, 52, 74));
    // A recessed strip behind the page dots, which are drawn without a background.
    const double span = kDotSpacing * (kTipCount - 1) + 22;
    // The span is 225 + 22 = 247 points, so on a width of 320 the strip runs from 36.5 to 283.5
    // and leaves 11 points beyond the centres of the outer dots. It follows the dot spacing and
    // the tip count by itself.
    const Rect strip{w / 2 - span / 2, 407, span, 16};
    kit::fillRoundedRect(cr, strip, 8, rgb(0, 0, 0, 0.38));
    kit::roundedRect(cr, {strip.x + 0.5, strip.y + 0.5, strip.w - 1, strip.h - 1}, 7.5);
    kit::setColor(cr, rgb(1, 1, 1, 0.08));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The backdrop covers the nav bar but lets its taps through: show the bar.
    drawNavStrip(cr, h - kNavStripHeight, kTipsScreen);
}

// ---------------------------------------------------------------------------
// [SECTION] Apps screen
// ---------------------------------------------------------------------------

// The look of one of the two apps screen images; the second is crisper, with
// deeper blacks and brighter edges, for the sharper display it is shown on.
struct Finish {
    Color top, bottom;       // screen background
    Color card;              // card body
    // The panel between the wide cards uses half of this value for its own outline.
    double edge;             // alpha of the card hairline
    // Tiles take this value as it is and cards take half: 0.30 gives a card 0.15.
    double gloss;            // strength of the gloss on cards and tiles
    // Zero makes the dots fully transparent, which leaves the background plain.
    double dotAlpha;         // background texture
    // Also colours the tagline under the header and the lines of the checklist.
    Color pitch;             // secondary text
};

// The texts are borrowed pointers to literals, as in Tip. The tile colour is the middle tone, from
// which appTile mixes a lighter top and a darker bottom.
struct App {
    const char* name;
    const char* pitch;
    const char* emoji;
    Color tile;
};

// The position in this array decides the card: the first two go on the tall cards of the left
// column, the last two on the wide ones of the right. A name or pitch has to fit the card at its
// position.
const App kApps[4] = {
    {"Zelvora Nightstand", "A bedside clock that glows just enough.", "⏰", rgb255(210, 70, 60)},
    {"Zelvora Skies", "Hour-by-hour weather at a glance.", "⛅", rgb255(40, 130, 230)},
    {"Zelvora Beam", "Bright light, one tap.", "🔦", rgb255(232, 170, 30)},
    {"Zelvora Dreams", "Calm sounds for sleep.", "🌙", rgb255(90, 70, 180)},
};

// Draws only the empty card, in the order shadow, body, gloss, outline. Both kinds of app card
// call it first and then put their contents on top.
void card(cairo_t* cr, Rect r, const Finish& f) {
    const double radius = 12;
    kit::fillRoundedRect(cr, {r.x, r.y + 2.5, r.w, r.h}, radius, rgb(0, 0, 0, 0.5));
    kit::fillVertical(cr, r, radius, kit::mix(f.card, white, 0.10), kit::mix(f.card, black, 0.35));
    kit::glossHighlight(cr, r, radius, f.gloss * 0.5);
    kit::roundedRect(cr, {r.x + 0.5, r.y + 0.5, r.w - 1, r.h - 1}, radius - 0.5);
    kit::setColor(cr, rgb(1, 1, 1, f.edge));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The "Tap to view" button of a card: its own image, which the program
// shows only for an application whose link is set.
void tapHint(cairo_t* cr, Rect r, double size) {
    // A radius of half the height gives fully round ends at both sizes, and the corners outside
    // them are left unpainted.
    kit::fillRoundedRect(cr, r, r.h / 2, kit::mix(kit::palette::accent, black, 0.35));
    kit::glossHighlight(cr, r, r.h / 2, 0.35);
    kit::drawText(cr, "Tap to view ›", r, Font{"Liberation Sans", size, true}, white, kit::Align::Center);
}
// The sizes go with the two hint images registered below: 11 for the one 20 points high, 9 for the
// one 15 high.
constexpr double kTallHintTextSize = 11, kWideHintTextSize = 9;

// A tall card for the left column: tile, name and pitch stacked, with room
// for the hint (96 x 20) 30 points above its bottom.
void tallAppCard(cairo_t* cr, Rect r, const App& app, double tileSize, const Finish& f) {
    card(cr, r, f);
    const double cx = r.x + r.w / 2;
    // From here y moves down the card as a cursor. For the first card, at 50 with a tile of 68,
    // the tile starts at 62, the name at 136 and the pitch at 172.
    double y = r.y + 12;
    appTile(cr, {cx - tileSize / 2, y, tileSize, tileSize}, app.tile, app.emoji, f.gloss);
    y += tileSize + 6;
    kit::drawText(cr, app.name, {r.x + 6, y, r.w - 12, 36}, Font{"Liberation Sans", 14, true}, kit::palette::text,
                  kit::Align::Center, true);
    y += 36;
    // The pitch gets what is left between the name and the hint, less 2 points. The first card
    // leaves 29 points, from 172 to 201, and the second 26, from 364 to 390. A larger tile or a
    // lower card shrinks this space directly.
    const double hintY = r.y + r.h - 30;
    kit::drawText(cr, app.pitch, {r.x + 8, y, r.w - 16, hintY - y - 2}, Font{"Liberation Sans", 11.5, false}, f.pitch,
                  kit::Align::Center, true);
}

// A wide, low card for the right column: tile on the left, text beside it,
// and room for the hint (80 x 15) under the text.
void wideAppCard(cairo_t* cr, Rect r, const App& app, const Finish& f) {
    card(cr, r, f);
    // The tile starts 7 points below the card's top and ends 9 above its bottom. Its shadow takes
    // 2 of those, so the margins look equal.
    const double tileSize = r.h - 16;
    appTile(cr, {r.x + 8, r.y + 7, tileSize, tileSize}, app.tile, app.emoji, f.gloss);
    // The text starts 8 points after the tile and stops 6 before the card's right edge. On the
    // card 61 points high the tile is 45, so the text starts at 196 and is 112 wide.
    const double tx = r.x + tileSize + 16, tw = r.x + r.w - tx - 6;
    // The 50 points hold the name, the pitch and the hint as one centred block. The cards' heights
    // are odd, so the halves are rounded down: 177.5 becomes 177 and 369.5 becomes 369.
    const double top = std::floor(r.y + (r.h - 50) / 2);  // the hint lands on whole points
    kit::drawText(cr, app.name, {tx, top, tw, 17}, Font{"Liberation Sans", 13, true}, kit::palette::text);
    kit::drawText(cr, app.pitch, {tx, top + 16, tw, 15}, Font{"Liberation Sans", 10, false}, f.pitch);
}

// Here y is the middle of the line: the tick reaches from 5 above it to 4 below, and the text box
// extends 10 each way. The tick is 10 points wide and the text starts 16 in, which leaves a gap of
// 6.
void checkLine(cairo_t* cr, double x, double y, const std::string& text, const Finish& f) {
    kit::setColor(cr, kit::palette::charge);
    cairo_set_line_width(cr, 2.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 3.5, y + 4);
    cairo_line_to(cr, x + 10, y - 5);
    cairo_stroke(cr);
    kit::drawText(cr, text, {x + 16, y - 10, 150, 20}, Font{"Liberation Sans", 13, false}, f.pitch);
}

// Both apps images come from this one layout, and only the finish differs between them. Positions
// are fixed for a screen of 320 x 480, though the background, the title bar and the nav bar follow
// the size passed in.
void drawAppsScreen(cairo_t* cr, double w, double h, const Finish& f) {
    screenBackground(cr, w, h, f.top, f.bottom, f.dotAlpha);
    titleBar(cr, w, 42, "Zelvora Software", kit::mix(f.card, kit::palette::accent, 0.15));

    // Header and tagline in the free space of the right column.
    kit::drawTextShadowed(cr, "More Apps", {136, 62, 178, 36}, Font{"Liberation Sans", 27, true}, kit::palette::text);
    // The underline is centred at 225, like the header box above it and the tagline box below it.
    cairo_rectangle(cr, 175, 102, 100, 2);
    kit::setColor(cr, kit::palette::accent);
    cairo_fill(cr);
    kit::drawText(cr, "From the makers of Zelvora Pro, for every part of your day.", {142, 110, 166, 48},
                  Font{"Liberation Sans", 13, false}, f.pitch, kit::Align::Center, true);

    // The rows line up across the columns: the first tall card and the first wide one both end at
    // 233, the second ones both at 422. Changing one card's height or position means adjusting its
    // neighbour.
    tallAppCard(cr, {6, 50, 120, 183}, kApps[0], 68, f);
    tallAppCard(cr, {6, 252, 120, 170}, kApps[1], 58, f);
    wideAppCard(cr, {135, 172, 179, 61}, kApps[2], f);
    wideAppCard(cr, {135, 367, 179, 55}, kApps[3], f);

    // The panel between the two wide cards lists what every app shares.
    const Rect panel{135, 247, 179, 108};
    // The panel spans 247 to 355, which leaves 14 points below the upper wide card and 12 above
    // the lower one.
    kit::fillRoundedRect(cr, panel, 12, rgb(0, 0, 0, 0.28));
    kit::roundedRect(cr, {panel.x + 0.5, panel.y + 0.5, panel.w - 1, panel.h - 1}, 11.5);
    kit::setColor(cr, rgb(1, 1, 1, f.edge * 0.5));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    kit::drawText(cr, "Every Zelvora app is", {panel.x + 12, panel.y + 8, panel.w - 24, 20},
                  Font{"Liberation Sans", 13, true}, kit::palette::text);
    // The lines are 22 points apart, and the last one's text box ends 12 points above the panel's
    // lower edge. A fourth line would need a higher panel.
    checkLine(cr, panel.x + 14, panel.y + 42, "Simple and glossy", f);
    checkLine(cr, panel.x + 14, panel.y + 64, "Light on your battery", f);
    checkLine(cr, panel.x + 14, panel.y + 86, "Free to update", f);

    // The apps screen lies over the nav bar but lets its taps through: show the bar.
    drawNavStrip(cr, h - kNavStripHeight, kAppsScreen);
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Registration
// ---------------------------------------------------------------------------

void registerTipImages(Registry& registry) {
    registry.image("battery_tips_backdrop.png", 320, 480, drawTipsBackdrop, Depth::DitheredFromTen);

    // Pages count from 1 both in the file names and in the dot that is marked. The counter is
    // captured by value, so each painter keeps its own page.
    for (int k = 1; k <= kTipCount; ++k) {
        registry.image("indicator_page_" + std::to_string(k) + ".png", 320, 18,
                       [k](cairo_t* cr, double w, double h) { drawPageDots(cr, w, h, k); });
    }

    std::vector<Tip> all = tips();
    for (int i = 0; i < int(all.size()); ++i) {
        // Each painter holds its own copy of the tip and its index, because the list and the loop
        // counter end with this function. The painter ignores the height it is given, since the
        // slide's layout is fixed.
        registry.image(all[i].file, 320, 357,
                       [tip = all[i], i](cairo_t* cr, double w, double) { drawTipSlide(cr, w, tip, i); },
                       Depth::DitheredFromTen);
    }

    // The values are matched to the fields of Finish by position: top, bottom, card, edge, gloss,
    // dotAlpha, pitch. Reordering the fields would swap the three numbers without any error from
    // the compiler.
    const Finish standard{rgb255(30, 35, 46), rgb255(12, 13, 18), rgb255(44, 50, 64), 0.16, 0.30, 0.035,
                          kit::palette::textDim};
    const Finish crisp{rgb255(18, 20, 26), rgb255(0, 0, 0), rgb255(36, 40, 52), 0.32, 0.42, 0.0,
                       rgb255(196, 204, 216)};
    registry.image("apps_screen.png", 320, 480,
                   [standard](cairo_t* cr, double w, double h) { drawAppsScreen(cr, w, h, standard); },
                   Depth::DitheredFromTen);
    registry.image("apps_screen_iphone_4.png", 320, 480,
                   [crisp](cairo_t* cr, double w, double h) { drawAppsScreen(cr, w, h, crisp); },
                   Depth::DitheredFromTen);
    // The size must match the room that tallAppCard keeps free above its bottom edge, and the one
    // below must match the room under the text in wideAppCard. The cards themselves are drawn
    // without the hint.
    registry.image("apps_tap_to_view_tall.png", 96, 20,
                   [](cairo_t* cr, double w, double h) { tapHint(cr, {0, 0, w, h}, kTallHintTextSize); });
    registry.image("apps_tap_to_view_wide.png", 80, 15,
                   [](cairo_t* cr, double w, double h) { tapHint(cr, {0, 0, w, h}, kWideHintTextSize); });
}

}  // namespace resgen
