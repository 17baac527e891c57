/*
 * Turns a font name into a file and an opened font, and breaks text into lines by that font's
 * widths. Fonts::font asks Fonts::file for the path, which fontFileFor searches for on disk; both
 * keep their answers, failures included, for the life of the object. The opened fonts belong to
 * Fonts, so a caller must neither close one nor use it after Fonts is gone. wrapLines holds no
 * state and measures with whatever font it is given.
 */
#include "platform/ui/Fonts.h"

#include "platform/foundation/Log.h"

#include <algorithm>
#include <system_error>

namespace zvp {

namespace fs = std::filesystem;

fs::path fontFileFor(const fs::path& resources, const std::string& fontName) {
    std::error_code ec;
    fs::path own = resources / "fonts" / (fontName + ".ttf");
    // With an error code the check does not throw; a path that cannot be examined counts as absent
    // and the search goes on.
    if (fs::exists(own, ec)) return own;
    const bool bold = fontName.find("Bold") != std::string::npos;
    const bool verdana = fontName.rfind("Verdana", 0) == 0;
    const fs::path system = verdana ? fs::path("/usr/share/fonts/truetype/dejavu") /
                                          (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf")
                                    : fs::path("/usr/share/fonts/truetype/liberation") /
                                          (bold ? "LiberationSans-Bold.ttf" : "LiberationSans-Regular.ttf");
    if (fs::exists(system, ec)) return system;
    // An unknown name still gets a face from the program's own fonts.
    fs::path fallback = resources / "fonts" / (bold ? "Arial-BoldMT.ttf" : "Arial.ttf");
    if (fs::exists(fallback, ec)) return fallback;
    return {};
}

namespace {

// Counts the bytes of the first `chars` UTF-8 characters of s.
size_t utf8Prefix(const std::string& s, int chars) {
    size_t i = 0;
    int seen = 0;
    while (i < s.size()) {
        // Continuation bytes (10xxxxxx) are not counted, so the cut never splits a character: for
        // "éa" and 1 the result is 2 bytes.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (seen == chars) break;
            ++seen;
        }
        ++i;
    }
    return i;
}

}  // namespace

Fonts::Fonts(fs::path resources) : resources_(std::move(resources)) {
    if (TTF_Init() != 0) consoleLog(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
}

Fonts::~Fonts() {
    // The fonts must be closed before TTF_Quit shuts the library down.
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    TTF_Quit();
}

TTF_Font* Fonts::font(const std::string& name, int pixelSize) {
    auto key = std::make_pair(name, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = nullptr;
    const fs::path& file = this->file(name);
    if (!file.empty()) font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font && reported_.insert(name).second)
        consoleLog("text: no font for " + name + (file.empty() ? std::string() : ": " + std::string(TTF_GetError())));
    // A null is stored too, so a failed name and size is not tried again.
    fonts_[key] = font;
    return font;
}

const fs::path& Fonts::file(const std::string& name) {
    auto it = files_.find(name);
    if (it == files_.end()) it = files_.emplace(name, fontFileFor(resources_, name)).first;
    // Map nodes do not move, so the reference stays valid as other names are added.
    return it->second;
}

std::vector<std::string> wrapLines(TTF_Font* font, const std::string& text, int maxWidth) {
    auto width = [font](const std::string& s) {
        int w = 0;
        TTF_SizeUTF8(font, s.c_str(), &w, nullptr);
        return w;
    };
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        const std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string current;
        size_t pos = 0;
        // The test includes the end, so an empty paragraph still runs once and gives one empty
        // line.
        while (pos <= paragraph.size()) {
            size_t blank = paragraph.find(' ', pos);
            std::string word = paragraph.substr(pos, blank == std::string::npos ? std::string::npos : blank - pos);
            pos = blank == std::string::npos ? paragraph.size() + 1 : blank + 1;
            std::string candidate = current.empty() ? word : current + " " + word;
            if (width(candidate) <= maxWidth) {
                current = std::move(candidate);
                continue;
            }
            if (!current.empty()) lines.push_back(current);
            // A word wider than the line is cut where it stops fitting.
            while (width(word) > maxWidth && word.size() > 1) {
                int extent = 0, count = 0;
                TTF_MeasureUTF8(font, word.c_str(), maxWidth, &extent, &count);
                // At least one character is taken even when none fits, otherwise the loop would
                // never advance.
                size_t cut = utf8Prefix(word, std::max(1, count));
                // A single multi-byte character wider than the line stays whole.
                if (cut >= word.size()) break;
                lines.push_back(word.substr(0, cut));
                word = word.substr(cut);
            }
            // The rest of a cut word opens the next line, and later words may join it.
            current = word;
        }
        lines.push_back(current);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace zvp
