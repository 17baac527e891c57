// The program's fonts through SDL2_ttf: the font file for each of its font
// names, each font opened once per pixel size, and the line breaking that
// wrapped text is laid out with. The text drawing (TextCache) and the text
// measurement (TextMetrics) both go through here, so that what is measured
// is what is drawn. Main thread only.
#pragma once

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zvp {

class Fonts {
public:
    // Keeps SDL_ttf started while it lives (SDL_ttf counts its users).
    explicit Fonts(std::filesystem::path resources);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Null when the name has no font; said once per name.
    TTF_Font* font(const std::string& name, int pixelSize);
    // The file of the name's font (fontFileFor), looked up once; empty
    // when there is none.
    const std::filesystem::path& file(const std::string& name);

private:
    std::filesystem::path resources_;
    std::map<std::string, std::filesystem::path> files_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::set<std::string> reported_;
};

// The font file for one of the program's font names: resources/fonts/<name>.ttf,
// else the system's Liberation or DejaVu file; an unknown name gets the
// regular sans face. Empty when none exists.
std::filesystem::path fontFileFor(const std::filesystem::path& resources, const std::string& fontName);

// Breaks text into lines no wider than maxWidth pixels: at blanks, inside a
// word only when the word alone is too wide; "\n" always breaks.
std::vector<std::string> wrapLines(TTF_Font* font, const std::string& text, int maxWidth);

}  // namespace zvp
