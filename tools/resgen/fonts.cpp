// The program's four font names map to Liberation Sans (Arial metrics) and
// DejaVu Sans (close to Verdana); the files are copied next to the images so
// the program never depends on the user's font set.
#include "resgen.h"

#include <cstdio>
#include <filesystem>

namespace resgen {

namespace {
struct FontFile {
    const char* target;
    const char* candidates[3];
};

const FontFile kFonts[] = {
    {"Arial-BoldMT.ttf",
     {"/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
      "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf", nullptr}},
    {"Arial.ttf",
     {"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
      "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", nullptr}},
    {"Verdana.ttf", {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", nullptr, nullptr}},
    {"Verdana-Bold.ttf", {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", nullptr, nullptr}},
};
}  // namespace

bool copyFonts(const std::string& outDir) {
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(outDir) / "fonts");
    bool ok = true;
    for (const FontFile& font : kFonts) {
        bool copied = false;
        for (const char* candidate : font.candidates) {
            if (!candidate || !fs::exists(candidate)) continue;
            std::error_code ec;
            fs::copy_file(candidate, fs::path(outDir) / "fonts" / font.target,
                          fs::copy_options::overwrite_existing, ec);
            copied = !ec;
            if (copied) break;
        }
        if (!copied) {
            std::fprintf(stderr, "resgen: no font file found for %s\n", font.target);
            ok = false;
        }
    }
    return ok;
}

}  // namespace resgen
