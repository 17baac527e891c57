/*
 * Carries calls from the program's types to the C functions of the text module and back. get()
 * loads the module on first use and keeps the outcome; measure, fit and draw each turn the style
 * into the module's struct, pass the text as a C string and return a failure as an empty result or
 * false. fit and draw receive their results through callbacks, which run before the module's call
 * returns.
 */
#include "platform/ui/TextShaper.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/SharedLibrary.h"

namespace zvp {

namespace {

// The result points into style's fontFile, so style must outlive it and stay unchanged meanwhile.
ZvpTextStyle moduleStyle(const ShapedStyle& style) {
    return ZvpTextStyle{style.fontFile.c_str(),
                        style.pixelSize,
                        style.red,
                        style.green,
                        style.blue,
                        style.alignment == TextAlignment::Left ? 0 : style.alignment == TextAlignment::Center ? 1 : 2,
                        style.wrapWidth,
                        style.maxHeight};
}

// The module's functions; null when it cannot be loaded (said once).
const ZvpTextFunctions* loadModule() {
    std::string why = std::string("the text module has no ") + kTextModuleFunction;
    ZvpTextModuleFunctions entry = nullptr;
    // Loaded for good: the module's libraries register GLib types, which
    // stay after an unload and would point into unmapped code.
    void* module = openSharedLibrary(modulePath(kTextModuleFile).c_str(), &why);
    const ZvpTextFunctions* functions = module && resolveSymbol(module, kTextModuleFunction, entry) ? entry() : nullptr;
    // All three are checked here so that the methods below can call them without a test.
    if (!functions || !functions->measure || !functions->fit || !functions->draw) {
        consoleLog("text: cannot load the text module (" + why +
                   "): song titles and file names show in the program's fonts only");
        return nullptr;
    }
    return functions;
}

}  // namespace

bool needsShaping(const std::string& text) {
    static const std::string kEllipsis = "\u2026";
    for (size_t i = 0; i < text.size(); ++i) {
        const auto u = static_cast<unsigned char>(text[i]);
        // The ellipsis is three bytes: the step here skips two and the loop the third. So "A…"
        // gives false, while the first byte of "é", C3, gives true, as does a tab.
        if (text.compare(i, kEllipsis.size(), kEllipsis) == 0)
            i += kEllipsis.size() - 1;
        else if (u >= 0x7F || (u < 0x20 && u != '\n'))
            return true;
    }
    return false;
}

const TextShaper* TextShaper::get() {
    // Run once: a failed load is kept as null, so later calls neither try again nor log again.
    static const TextShaper* shaper = [] {
        const ZvpTextFunctions* functions = loadModule();
        return functions ? new TextShaper(*functions) : nullptr;
    }();
    return shaper;
}

std::optional<ShapedExtent> TextShaper::measure(const std::string& text, const ShapedStyle& style) const {
    const ZvpTextStyle s = moduleStyle(style);
    ShapedExtent extent{};
    if (!functions_.measure(text.c_str(), &s, &extent)) return std::nullopt;
    return extent;
}

std::optional<std::string> TextShaper::fit(const std::string& text, const ShapedStyle& style, int width) const {
    const ZvpTextStyle s = moduleStyle(style);
    std::string fitted;
    // The lambda captures nothing, so it converts to the module's C function pointer; the string
    // travels as context. The assignment copies the line, which is the module's.
    auto take = [](void* context, const char* line) { *static_cast<std::string*>(context) = line; };
    if (!functions_.fit(text.c_str(), &s, width, "\u2026", take, &fitted)) return std::nullopt;
    return fitted;
}

bool TextShaper::draw(const std::string& text, const ShapedStyle& style,
                      const std::function<void(const ShapedImage&)>& drawn) const {
    struct Handoff {
        const std::function<void(const ShapedImage&)>& drawn;
        int unknownGlyphs = 0;
    } handoff{drawn};
    auto hand = [](void* context, const ZvpTextImage* image) {
        auto* h = static_cast<Handoff*>(context);
        h->unknownGlyphs = image->extent.unknownGlyphs;
        h->drawn(*image);
    };
    const ZvpTextStyle s = moduleStyle(style);
    if (!functions_.draw(text.c_str(), &s, hand, &handoff)) return false;
    // One message for the whole run, whatever texts follow. The count was copied in the callback
    // because the image is no longer valid here.
    static bool boxesSaid = false;
    if (handoff.unknownGlyphs > 0 && !boxesSaid) {
        boxesSaid = true;
        consoleLog("text: no font on this system has some characters of \u201C" + text +
                   "\u201D; they show as boxes (install a font for their script)");
    }
    return true;
}

}  // namespace zvp
