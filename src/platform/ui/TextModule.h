// The interface of the text module, libzelvora-pro-text.so: the part of the
// program that shapes text it did not write itself (song titles, artists,
// file names, the computer's name) with Pango, so that any script shows:
// each character missing from the view's font comes from the font
// fontconfig picks for it, right-to-left scripts run in their order, and
// colour emoji keep their colours. It is a module of its own so that the
// program maps Pango, HarfBuzz, fontconfig and cairo only once such a text
// is drawn; it then stays loaded (GLib's type system cannot be unloaded).
// Plain C types only: the module and the program share nothing else.
//
// Texts are UTF-8; invalid bytes read as U+FFFD. Sizes are in pixels.
// Main thread only: the module keeps one font map for the process.
#pragma once

#include <stdint.h>

extern "C" {

typedef struct ZvpTextStyle {
    const char* fontFile;  // the face tried first for every character; null or "" for the system's sans
    int pixelSize;         // the em size
    uint8_t red, green, blue;  // the glyphs' colour (colour emoji keep theirs)
    int alignment;         // 0 left, 1 centre, 2 right: each line within the widest one
    int wrapWidth;         // lines broken at this width (at words, inside a word too wide); 0: one line
    int maxHeight;         // when drawn, lines whose top is this far down or more are left out; 0: none
} ZvpTextStyle;

typedef struct ZvpTextExtent {
    int width;          // of the widest line, as laid out (its advance, not its ink)
    int height;         // from the top of the first line to the bottom of the last
    int baseline;       // from the top of the first line to its baseline
    int lines;          // how many lines the text takes
    int unknownGlyphs;  // characters no font of the system has (drawn as boxes)
} ZvpTextExtent;

typedef struct ZvpTextImage {
    const uint32_t* pixels;  // ARGB8888 words, straight (not premultiplied) alpha
    int width, height;       // of the ink and the lines' boxes together
    int pitch;               // bytes from one row to the next
    int originX, originY;    // where the top left of the extent's box lies in the image
    ZvpTextExtent extent;    // of the lines drawn
} ZvpTextImage;

// Receives a result while the module's call runs (the pointers are the module's).
typedef void (*ZvpTextFitted)(void* context, const char* text);
typedef void (*ZvpTextDrawn)(void* context, const ZvpTextImage* image);

typedef struct ZvpTextFunctions {
    // Lays text out in style and fills extent. Returns 1, or 0 when it
    // cannot be laid out.
    int (*measure)(const char* text, const ZvpTextStyle* style, ZvpTextExtent* extent);
    // The text as it fits on one line of width pixels: whole, or its longest
    // start, cut between characters as the user sees them (never inside a
    // cluster), without the blanks before the cut, followed by ellipsis.
    // Returns 1 and calls fitted once, or 0.
    int (*fit)(const char* text, const ZvpTextStyle* style, int width, const char* ellipsis, ZvpTextFitted fitted,
               void* context);
    // Draws text in style on a transparent image as small as its pixels and
    // boxes. Returns 1 and calls drawn once, or 0 (nothing to draw, no memory).
    int (*draw)(const char* text, const ZvpTextStyle* style, ZvpTextDrawn drawn, void* context);
} ZvpTextFunctions;

// The module's one entry point: its functions, which live as long as it.
typedef const ZvpTextFunctions* (*ZvpTextModuleFunctions)(void);

}  // extern "C"

namespace zvp {

// The module's file name and the name of its entry point, of type
// ZvpTextModuleFunctions.
inline constexpr const char* kTextModuleFile = "libzelvora-pro-text.so";
inline constexpr const char* kTextModuleFunction = "zvp_text_functions";

}  // namespace zvp
