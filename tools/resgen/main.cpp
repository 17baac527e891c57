// resgen: writes every image, sound and font of the program into one folder.
//
//   resgen --out DIR [--only PREFIX] [--contact-sheet FILE.png] [--icons DIR]
//
// Images are rendered at one pixel per point (name.png) and at two
// (name@2x.png). --icons also writes the application icon as an icon theme
// tree (DIR/hicolor/...). Jobs run on all cores; each job owns its own Cairo surface,
// and Pango's default font map is per thread, so they share nothing.
#include "draw_kit.h"
#include "resgen.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace resgen;

namespace {

std::string withScaleSuffix(const std::string& name, int scale) {
    if (scale == 1) return name;
    auto dot = name.rfind('.');
    return name.substr(0, dot) + "@" + std::to_string(scale) + "x" + name.substr(dot);
}

// The drawing of job at scale, or nothing (with a line saying why) when
// Cairo failed: it keeps the first error of a context and ignores every
// call after it, so a failed drawing is only seen by asking.
cairo_surface_t* drawOn(const ImageJob& job, int scale, cairo_format_t format, const std::string& what) {
    cairo_surface_t* surface = cairo_image_surface_create(format, job.width * scale, job.height * scale);
    cairo_t* cr = cairo_create(surface);
    // With this scale in place job.draw works in points at both densities: a job 100 points wide
    // gets a 200 pixel surface at scale 2 but still draws from 0 to 100.
    cairo_scale(cr, scale, scale);
    job.draw(cr, job.width, job.height);
    // The context's status goes away with the context, so it is read before cairo_destroy.
    const bool drawn = cairoSucceeded(cairo_status(cr), "cannot draw " + what);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (!drawn || !cairoSucceeded(cairo_surface_status(surface), "cannot draw " + what)) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

// Draws the job once at 8 bits and, for DitheredFromTen, a second time at 10. The 8-bit surface
// stays the one that is written, because RGB30 has no alpha channel: the deep one only lends its
// colours to opaque pixels. The draw function therefore runs twice and must produce the same
// picture both times.
bool renderImage(const ImageJob& job, int scale, const fs::path& path) {
    const std::string what = path.filename().string();
    cairo_surface_t* surface = drawOn(job, scale, CAIRO_FORMAT_ARGB32, what);
    if (!surface) return false;
    if (job.depth == Depth::DitheredFromTen) {
        cairo_surface_t* deep = drawOn(job, scale, CAIRO_FORMAT_RGB30, what + " at 10 bits");
        if (!deep) {
            cairo_surface_destroy(surface);
            return false;
        }
        ditherOpaquePixels(surface, deep);
        cairo_surface_destroy(deep);
    }
    const bool ok = cairoSucceeded(cairo_surface_write_to_png(surface, path.c_str()), "cannot write " + path.string());
    cairo_surface_destroy(surface);
    return ok;
}

bool renderSound(const SoundJob& job, const fs::path& path) {
    const int rate = 44100;
    std::vector<float> samples = job.synth(rate);
    if (samples.empty()) {
        std::fprintf(stderr, "resgen: %s synthesised no samples\n", job.name.c_str());
        return false;
    }
    return job.format == SoundFormat::Wav ? writeWav(path, samples, rate)
                                          : writeMp3(path, samples, rate);
}

// Runs fn(i) for i in [0, count) on every core.
template <typename Fn>
bool parallelFor(size_t count, Fn fn) {
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    // hardware_concurrency may return 0 when the number of cores is unknown; one worker still runs
    // then.
    unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            // The shared counter gives out each index once, so a slow job holds up only its own
            // worker. With count 3 and two workers, 0, 1 and 2 are handed out, then 3 and 4 end
            // the two loops.
            for (size_t i; (i = next++) < count;) {
                // A failure only clears the flag, which nothing sets again; the remaining jobs
                // still run, so one run reports the errors of them all.
                if (!fn(i)) ok = false;
            }
        });
    }
    // The threads hold references to next, ok and fn, so they must end before this function
    // returns.
    for (auto& t : threads) t.join();
    return ok;
}

// One sheet with every image at 1x, each labelled with its name, for review.
bool writeContactSheet(const std::vector<ImageJob>& images, const fs::path& outDir,
                       const fs::path& sheetPath) {
    const double cell = 180, label = 28, pad = 10;
    const int columns = 10;
    // Rounded up: 23 images give (23 + 9) / 10 = 3 rows, and the sheet is then 1910 by 664 pixels.
    int rows = (int(images.size()) + columns - 1) / columns;
    int width = int(columns * (cell + pad) + pad);
    int height = int(rows * (cell + label + pad) + pad);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.19);
    cairo_paint(cr);
    for (size_t i = 0; i < images.size(); ++i) {
        double x = pad + (i % columns) * (cell + pad);
        double y = pad + (i / columns) * (cell + label + pad);
        // A checkerboard shows what is transparent.
        for (int cy = 0; cy < int(cell / 10); ++cy)
            for (int cx = 0; cx < int(cell / 10); ++cx) {
                double g = ((cx + cy) % 2) ? 0.32 : 0.26;
                cairo_set_source_rgb(cr, g, g, g);
                cairo_rectangle(cr, x + cx * 10, y + cy * 10, 10, 10);
                cairo_fill(cr);
            }
        // The picture is read back from the 1x file in outDir, so the images must have been
        // rendered before. A file that cannot be read leaves its checkerboard empty, and the error
        // surface is destroyed like a good one.
        cairo_surface_t* img =
            cairo_image_surface_create_from_png((outDir / images[i].name).c_str());
        if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
            double w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
            // Images are shrunk to fit but never enlarged: 360x90 gets s = 0.5 and is centred as
            // 180x45, while 60x60 keeps its size.
            double s = std::min(1.0, std::min(cell / w, cell / h));
            cairo_save(cr);
            cairo_translate(cr, x + (cell - w * s) / 2, y + (cell - h * s) / 2);
            cairo_scale(cr, s, s);
            cairo_set_source_surface(cr, img, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_surface_destroy(img);
        kit::drawText(cr, images[i].name + "  " + std::to_string(images[i].width) + "x" +
                              std::to_string(images[i].height),
                      {x, y + cell + 2, cell, label}, kit::Font{"DejaVu Sans", 8, false},
                      kit::rgb(0.9, 0.9, 0.9), kit::Align::Center);
    }
    bool ok = cairoSucceeded(cairo_status(cr), "cannot draw " + sheetPath.string());
    cairo_destroy(cr);
    ok = ok && cairoSucceeded(cairo_surface_write_to_png(sheet, sheetPath.c_str()), "cannot write " + sheetPath.string());
    cairo_surface_destroy(sheet);
    return ok;
}

int usage() {
    std::fprintf(stderr, "usage: resgen --out DIR [--only PREFIX] [--contact-sheet FILE.png] [--icons DIR]\n");
    return 2;
}

}  // namespace

bool resgen::cairoSucceeded(cairo_status_t status, const std::string& what) {
    if (status == CAIRO_STATUS_SUCCESS) return true;
    std::fprintf(stderr, "resgen: %s: %s\n", what.c_str(), cairo_status_to_string(status));
    return false;
}

int main(int argc, char** argv) {
    fs::path outDir;
    std::string only;
    fs::path sheet;
    fs::path iconsDir;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) outDir = argv[++i];
        else if (arg == "--icons" && i + 1 < argc) iconsDir = argv[++i];
        else if (arg == "--only" && i + 1 < argc) only = argv[++i];
        else if (arg == "--contact-sheet" && i + 1 < argc) sheet = argv[++i];
        else return usage();
    }
    // A contact sheet alone is enough: its images then go to a folder under the system's temporary
    // directory.
    if (outDir.empty() && sheet.empty()) return usage();
    if (outDir.empty()) outDir = fs::temp_directory_path() / "zelvora-resgen";
    fs::create_directories(outDir);

    Registry registry;
    registerBatteryAndDigitImages(registry);
    registerScreenImages(registry);
    registerSkinImages(registry);
    registerIconImages(registry);
    registerTipImages(registry);
    registerSounds(registry);
    registerPickerImages(registry);

    // Two groups naming the same file would silently overwrite each other.
    std::set<std::string> seen;
    for (const auto& job : registry.images)
        if (!seen.insert(job.name).second) std::fprintf(stderr, "resgen: %s registered twice\n", job.name.c_str());

    auto selected = [&](const std::string& name) { return only.empty() || name.rfind(only, 0) == 0; };
    // These pointers lead into the registry's vectors, so nothing may be registered from here on:
    // a growing vector would move its jobs.
    std::vector<const ImageJob*> images;
    for (const auto& job : registry.images)
        if (selected(job.name)) images.push_back(&job);
    std::vector<const SoundJob*> sounds;
    for (const auto& job : registry.sounds)
        if (selected(job.name)) sounds.push_back(&job);

    // One index range covers both kinds: two entries per image, 1x and then 2x, followed by the
    // sounds. With 3 images and 2 sounds there are 8 jobs; i = 5 is image 2 at 2x and i = 6 is
    // sound 0.
    bool ok = parallelFor(images.size() * 2 + sounds.size(), [&](size_t i) {
        if (i < images.size() * 2) {
            const ImageJob& job = *images[i / 2];
            int scale = int(i % 2) + 1;
            return renderImage(job, scale, outDir / withScaleSuffix(job.name, scale));
        }
        const SoundJob& job = *sounds[i - images.size() * 2];
        return renderSound(job, outDir / job.name);
    });
    // The call stands left of && here and below, so that it runs even after an earlier step
    // failed.
    ok = copyFonts(outDir) && ok;
    if (!iconsDir.empty()) ok = writeAppIcons(iconsDir) && ok;

    if (!sheet.empty()) {
        std::vector<ImageJob> all;
        for (const ImageJob* job : images) all.push_back(*job);
        ok = writeContactSheet(all, outDir, sheet) && ok;
    }
    std::printf("resgen: %zu images, %zu sounds into %s\n", images.size(), sounds.size(), outDir.c_str());
    return ok ? 0 : 1;
}
