// The application's icon for the desktop: a charging battery on the dark,
// glossy tile of the program's own screens. Written into an icon theme tree
// (hicolor) as PNG at the usual launcher sizes and as a scalable SVG.
#include "draw_kit.h"
#include "resgen.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>

namespace resgen {

namespace {

namespace fs = std::filesystem;
using namespace kit;

// Everything is laid out on a 256 x 256 canvas and scaled to the size asked for.
constexpr double kDesign = 256;

// The bolt over the battery, as a path in design units.
void boltPath(cairo_t* cr) {
    cairo_move_to(cr, 142, 70);
    cairo_line_to(cr, 96, 136);
    cairo_line_to(cr, 124, 136);
    cairo_line_to(cr, 112, 186);
    cairo_line_to(cr, 162, 116);
    cairo_line_to(cr, 133, 116);
    cairo_close_path(cr);
}

void drawIcon(cairo_t* cr) {
    // The tile: the screens' blue-black with their cyan glow at the top.
    const Rect tile{16, 16, 224, 224};
    const double radius = 50;
    fillRoundedRect(cr, {tile.x, tile.y + 4, tile.w, tile.h}, radius, rgb(0, 0, 0, 0.35));
    fillVertical(cr, tile, radius, rgb255(48, 56, 74), rgb255(10, 11, 15));
    cairo_save(cr);
    roundedRect(cr, tile, radius);
    cairo_clip(cr);
    cairo_pattern_t* glow = cairo_pattern_create_radial(128, 10, 10, 128, 10, 190);
    const Color a = palette::accent;
    cairo_pattern_add_color_stop_rgba(glow, 0, a.r, a.g, a.b, 0.45);
    cairo_pattern_add_color_stop_rgba(glow, 1, a.r, a.g, a.b, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    cairo_restore(cr);

    // The battery: a metal shell with its terminal, dark inside, charged
    // three quarters in the charging green.
    const Rect shell{42, 82, 152, 92};
    fillRoundedRect(cr, {206 - 12, 110, 18, 36}, 7, rgb255(170, 178, 192));
    fillVertical(cr, shell, 22, rgb255(236, 240, 246), rgb255(120, 128, 142));
    const Rect well{shell.x + 11, shell.y + 11, shell.w - 22, shell.h - 22};
    fillVertical(cr, well, 13, rgb255(6, 8, 12), rgb255(24, 28, 36));
    const Color g = palette::charge;
    const Rect charge{well.x + 7, well.y + 7, (well.w - 14) * 0.74, well.h - 14};
    fillVertical(cr, charge, 8, mix(g, rgb(1, 1, 1), 0.35), mix(g, rgb(0, 0, 0), 0.35));
    glossHighlight(cr, charge, 8, 0.45);

    // The bolt, white with a dark edge so it reads over green and dark alike.
    boltPath(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 12);
    setColor(cr, rgb255(10, 12, 16));
    cairo_stroke_preserve(cr);
    cairo_pattern_t* boltFill = cairo_pattern_create_linear(0, 70, 0, 186);
    cairo_pattern_add_color_stop_rgb(boltFill, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(boltFill, 1, 1, 0.93, 0.62);
    cairo_set_source(cr, boltFill);
    cairo_fill(cr);
    cairo_pattern_destroy(boltFill);

    // Gloss over the top of the tile and a lit rim.
    glossHighlight(cr, tile, radius, 0.22);
    roundedRect(cr, {tile.x + 1.5, tile.y + 1.5, tile.w - 3, tile.h - 3}, radius - 1.5);
    setColor(cr, rgb(1, 1, 1, 0.18));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

bool writePng(const fs::path& path, int size) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, size / kDesign, size / kDesign);
    drawIcon(cr);
    bool ok = cairoSucceeded(cairo_status(cr), "cannot draw " + path.string());
    cairo_destroy(cr);
    ok = ok && cairoSucceeded(cairo_surface_write_to_png(surface, path.c_str()), "cannot write " + path.string());
    cairo_surface_destroy(surface);
    return ok;
}

bool writeSvg(const fs::path& path) {
    cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), kDesign, kDesign);
    cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface);
    drawIcon(cr);
    bool ok = cairoSucceeded(cairo_status(cr), "cannot draw " + path.string());
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    ok = cairoSucceeded(cairo_surface_status(surface), "cannot write " + path.string()) && ok;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace

bool writeAppIcons(const std::filesystem::path& themeDir) {
    bool ok = true;
    auto folder = [&](const std::string& sizeName) {
        fs::path dir = themeDir / "hicolor" / sizeName / "apps";
        std::error_code error;
        fs::create_directories(dir, error);
        if (error) {
            std::fprintf(stderr, "resgen: cannot create %s: %s\n", dir.c_str(), error.message().c_str());
            ok = false;
        }
        return dir;
    };
    for (int size : kAppIconSizes) {
        const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
        fs::path path = folder(sizeName) / (std::string(kAppIconName) + ".png");
        ok = writePng(path, size) && ok;
    }
    fs::path svg = folder("scalable") / (std::string(kAppIconName) + ".svg");
    ok = writeSvg(svg) && ok;
    return ok;
}

}  // namespace resgen
