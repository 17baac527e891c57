// The resource generator's registry: every image and sound the program names
// is one job here, drawn or synthesised by the file that owns its group.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace resgen {

// Draws one image in points: the canvas is width x height points, already
// scaled to the pixel density being rendered (1x or 2x).
using DrawFunction = std::function<void(cairo_t*, double width, double height)>;

// How the drawing reaches 8 bits a channel. Dark gradients that band at
// 8 bits are drawn at 10 and dithered down (dither.cpp).
enum class Depth { Eight, DitheredFromTen };

struct ImageJob {
    std::string name;  // file name, e.g. "blue_skin.png"; "@2x" is added for the double size
    int width = 0;     // points
    int height = 0;
    DrawFunction draw;
    Depth depth = Depth::Eight;
};

enum class SoundFormat { Mp3, Wav };

// Returns mono samples in -1..1 at the given rate.
using SynthFunction = std::function<std::vector<float>(int sampleRate)>;

struct SoundJob {
    std::string name;  // file name with extension, e.g. "church_bell_1.mp3"
    SoundFormat format = SoundFormat::Mp3;
    SynthFunction synth;
};

class Registry {
public:
    void image(std::string name, int width, int height, DrawFunction draw, Depth depth = Depth::Eight) {
        images.push_back({std::move(name), width, height, std::move(draw), depth});
    }
    void sound(std::string name, SoundFormat format, SynthFunction synth) {
        sounds.push_back({std::move(name), format, std::move(synth)});
    }

    std::vector<ImageJob> images;
    std::vector<SoundJob> sounds;
};

// One registration function per group; each lives in its own file.
void registerBatteryAndDigitImages(Registry&);   // images_battery.cpp: battery body, filler, digits, charging digits
void registerScreenImages(Registry&);            // images_screens.cpp: dashboards, panels, nav, buttons, badges
void registerSkinImages(Registry&);              // images_skins.cpp: the 92 skins (drawn in skins_*.cpp)
void registerIconImages(Registry&);              // images_icons.cpp: activity icons and alarm sound pictures
void registerTipImages(Registry&);               // images_tips.cpp: tips slides, backdrop, page dots, apps screens
void registerSounds(Registry&);                  // sounds.cpp: every sound
void registerPickerImages(Registry&);            // images_pickers.cpp: the song and photo pickers of our own

// The navigation bar as the program shows it (images_screens.cpp), for the
// full-screen pictures that cover it: nav_dash.png with its top at `top`, and
// over it the highlight of screen `screen` (1 Main, 2 Theme, 3 Settings,
// 4 Tips, 5 Charge, 6 Apps; another number draws none). The highlight starts
// at (7, 7) inside the dash and moves 52 points per screen, as its view does.
constexpr double kNavStripHeight = 48;
constexpr double kNavHighlightX = 7, kNavHighlightY = 7, kNavHighlightStep = 52;
void drawNavStrip(cairo_t* cr, double top, int screen);

// Replaces every fully opaque pixel of `image` (ARGB32) by the colour of the
// same pixel of `deep` (RGB30, the same drawing at 10 bits a channel),
// ordered-dithered down to 8 bits (dither.cpp).
void ditherOpaquePixels(cairo_surface_t* image, cairo_surface_t* deep);

// False, with a line "resgen: <what>: <Cairo's reason>" on standard error,
// unless status is success (main.cpp). Cairo records the first error of a
// context or surface and ignores the calls after it: ask it after drawing.
bool cairoSucceeded(cairo_status_t status, const std::string& what);

// Writes encoded sound files (sound_io.cpp).
bool writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate);
bool writeMp3(const std::string& path, const std::vector<float>& samples, int sampleRate);

// Copies the four fonts the program names into DIR/fonts (fonts.cpp).
bool copyFonts(const std::string& outDir);

// The application icon for the desktop entry (app_icon.cpp): written under
// DIR as an icon theme tree, DIR/hicolor/<n>x<n>/apps/zelvora-pro.png for
// each size and DIR/hicolor/scalable/apps/zelvora-pro.svg.
inline constexpr const char* kAppIconName = "zelvora-pro";
inline constexpr int kAppIconSizes[] = {48, 128, 256};
bool writeAppIcons(const std::filesystem::path& themeDir);

}  // namespace resgen
