// Text from outside the program (song titles, file names): every script
// drawn with the system's fonts, right-to-left scripts in their order,
// lines cut with an ellipsis between the characters a user sees, and in
// views where their font, colour and alignment say, as the program's own
// text would be.
#include "UiFixture.h"

#include "platform/media/Song.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/SongPicker.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextShaper.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <iostream>
#include <optional>
#include <vector>

using namespace zvp;
using namespace zvp::test;

namespace {

std::vector<FcChar32> codePoints(const std::string& text) {
    std::vector<FcChar32> points;
    const auto* at = reinterpret_cast<const FcChar8*>(text.c_str());
    int left = int(text.size());
    while (left > 0) {
        FcChar32 c = 0;
        const int n = FcUtf8ToUcs4(at, &c, left);
        if (n <= 0) break;
        points.push_back(c);
        at += n;
        left -= n;
    }
    return points;
}

// Whether some font of the system has every character of text (colour
// fonts only, when asked): what the shaper can do at best on this machine.
bool systemHasFontsFor(const std::string& text, bool colourOnly = false) {
    FcPattern* pattern = FcPatternCreate();
    if (colourOnly) FcPatternAddBool(pattern, FC_COLOR, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_CHARSET, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    bool all = fonts != nullptr;
    for (FcChar32 c : codePoints(text)) {
        bool found = c == ' ';
        for (int i = 0; fonts && i < fonts->nfont && !found; ++i) {
            FcCharSet* charset = nullptr;
            found = FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch &&
                    FcCharSetHasChar(charset, c);
        }
        all = all && found;
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return all;
}

// A drawn text's pixels, copied out of the shaper's hand-over.
struct Drawn {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    ShapedExtent extent{};
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    bool inkAt(int x, int y) const { return (at(x, y) >> 24) > 96; }
    long ink() const {
        long n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) n += inkAt(x, y);
        return n;
    }
    // Whether any pixel is of a strong colour rather than grey.
    bool coloured() const {
        for (uint32_t p : pixels) {
            const int r = int(p >> 16 & 255), g = int(p >> 8 & 255), b = int(p & 255);
            if ((p >> 24) > 96 && std::max({r, g, b}) - std::min({r, g, b}) > 80) return true;
        }
        return false;
    }
    // The height of the ink of the first glyph from one side: the columns
    // from the first inked one up to the next empty one.
    enum class Side { Left, Right };
    int glyphHeightAtEnd(Side side) const {
        int top = height, bottom = -1;
        bool started = false;
        for (int i = 0; i < width; ++i) {
            const int x = side == Side::Left ? i : width - 1 - i;
            bool inked = false;
            for (int y = 0; y < height; ++y)
                if (inkAt(x, y)) {
                    inked = true;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            if (started && !inked) break;
            started = started || inked;
        }
        return bottom - top + 1;
    }
    // The middle of the widest run of empty columns between inked ones, as
    // a share of the width.
    float widestGapAt() const {
        std::vector<bool> inked(size_t(width), false);
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height && !inked[size_t(x)]; ++y) inked[size_t(x)] = inkAt(x, y);
        int best = 0, bestAt = -1, run = 0;
        for (int x = 0; x < width; ++x) {
            run = inked[size_t(x)] ? 0 : run + 1;
            if (run > best && x + 1 < width) {
                best = run;
                bestAt = x - run / 2;
            }
        }
        return float(bestAt) / float(width);
    }
};

std::optional<Drawn> draw(const TextShaper& shaper, const std::string& text, const ShapedStyle& style) {
    std::optional<Drawn> drawn;
    shaper.draw(text, style, [&](const ShapedImage& image) {
        Drawn d{image.width, image.height, {}, image.extent};
        for (int y = 0; y < image.height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(image.pixels) +
                                                                size_t(y) * size_t(image.pitch));
            d.pixels.insert(d.pixels.end(), row, row + image.width);
        }
        drawn = std::move(d);
    });
    return drawn;
}

ShapedStyle titleStyle() {
    ShapedStyle style;
    style.fontFile = fontFileFor(ZVP_TEST_RESOURCES, "Arial-BoldMT");
    style.pixelSize = 15;
    style.red = style.green = style.blue = 255;
    return style;
}

const TextShaper& shaper() {
    const TextShaper* shaper = TextShaper::get();
    if (!shaper) throw std::runtime_error("the text module, built beside the tests, cannot be loaded");
    return *shaper;
}

std::shared_ptr<Label> outsideLabel(Rect frame, const std::string& text, TextAlignment alignment) {
    auto label = std::make_shared<Label>(frame);
    label->setText(text);
    label->setFont("Arial-BoldMT", 17);
    label->setTextColor(Color::white());
    label->setAlignment(alignment);
    label->setTextOrigin(TextOrigin::Outside);
    return label;
}

// Whether a region of a screenshot holds pixels of a strong colour.
bool colouredIn(const Shot& shot, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto c = shot.at(x, y);
            if (std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}) > 80) return true;
        }
    return false;
}

struct OutsideTextTest : UiFixture {
    ViewController controller{ui};
    View& root() { return *controller.view(); }
    std::filesystem::path screenshot(const std::string& name) {
        auto window = openWindow();
        window->setRootViewController(&controller);
        return shoot(*window, name);
    }
};

}  // namespace

TEST(TextShaper, DrawsATitleOfEveryScriptWithoutMissingGlyphs) {
    struct Case {
        const char* script;
        const char* title;
    };
    for (const Case& c : {Case{"Latin with accents", "Crème brûlée à Noël"}, Case{"Japanese", "夜に駆ける"},
                          Case{"Arabic", "أغنية الحب"}, Case{"Hebrew", "שיר של יום"},
                          Case{"symbols", "✓ ★ 🎵"}, Case{"emoji", "🎉"}}) {
        SCOPED_TRACE(c.script);
        const std::optional<Drawn> drawn = draw(shaper(), c.title, titleStyle());
        ASSERT_TRUE(drawn);
        EXPECT_GT(drawn->ink(), 20);
        EXPECT_GT(drawn->extent.width, 0);
        if (systemHasFontsFor(c.title)) {
            EXPECT_EQ(drawn->extent.unknownGlyphs, 0) << "a glyph is the missing-glyph box";
        } else {
            // Without such a font (./dev installs them) the count is still honest.
            EXPECT_GT(drawn->extent.unknownGlyphs, 0);
            std::cout << "note: no font on this system for the " << c.script << " title\n";
        }
    }
    // The count is what tells boxes apart: a code point no font has.
    const std::string unassigned = "\U0010FFFD";
    if (!systemHasFontsFor(unassigned)) {
        EXPECT_EQ(shaper().measure(unassigned, titleStyle())->unknownGlyphs, 1);
    }
    // A colour emoji keeps its colours in a text of one colour.
    if (systemHasFontsFor("🎉", true)) {
        EXPECT_TRUE(draw(shaper(), "🎉", titleStyle())->coloured());
    }
    EXPECT_FALSE(draw(shaper(), "Plain", titleStyle())->coloured());
}

TEST(TextShaper, LaysRightToLeftScriptsOutFromTheRight) {
    // A short word, a wide gap, a long word: the gap lies on the side of the
    // text that is read first. An ellipsis after the words stands on the
    // side read last, as the paragraph's direction puts it.
    struct Case {
        const char* script;
        const char* words;
        const char* cut;
        bool rightToLeft;
    };
    for (const Case& c : {Case{"Latin", "a   mmmmmmmm", "song of the day\u2026", false},
                          Case{"Hebrew", "א   שלוםשלוםשלום", "שיר של יום\u2026", true},
                          Case{"Arabic", "ب   مرحبامرحبامرحبا", "أغنية الحب\u2026", true}}) {
        SCOPED_TRACE(c.script);
        const std::optional<Drawn> words = draw(shaper(), c.words, titleStyle());
        const std::optional<Drawn> cut = draw(shaper(), c.cut, titleStyle());
        ASSERT_TRUE(words && cut);
        if (c.rightToLeft) {
            EXPECT_GT(words->widestGapAt(), 0.6f);
            EXPECT_LE(cut->glyphHeightAtEnd(Drawn::Side::Left), 4) << "a dot of the ellipsis on the left";
            EXPECT_GT(cut->glyphHeightAtEnd(Drawn::Side::Right), 6);
        } else {
            EXPECT_LT(words->widestGapAt(), 0.4f);
            EXPECT_LE(cut->glyphHeightAtEnd(Drawn::Side::Right), 4) << "a dot of the ellipsis on the right";
        }
    }
}

TEST(TextShaper, IsNeededForAnythingButPlainAscii) {
    struct Case {
        const char* text;
        bool needed;
    };
    for (const Case& c : {Case{"Morning Song", false}, Case{"Two\nlines", false}, Case{"Cut short\u2026", false},
                          Case{"Café", true}, Case{"夜", true}, Case{"tab\there", true}, Case{"\x7f", true}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(needsShaping(c.text), c.needed);
    }
}

TEST(TextShaper, BadTextGivesAClearResult) {
    // Invalid UTF-8 reads as replacement characters; control characters as
    // blanks; an empty text draws nothing.
    const std::optional<ShapedExtent> invalid = shaper().measure("abc\xff\xfe", titleStyle());
    ASSERT_TRUE(invalid);
    EXPECT_GT(invalid->width, shaper().measure("abc", titleStyle())->width);
    EXPECT_EQ(shaper().fit("abc\xff", titleStyle(), 1000), "abc\uFFFD");
    EXPECT_EQ(shaper().fit("a\tb\rc", titleStyle(), 1000), "a b c");
    EXPECT_EQ(shaper().measure("one\ntwo", titleStyle())->lines, 1) << "one line unless wrapped";
    EXPECT_FALSE(draw(shaper(), "", titleStyle()));
}

TEST(TextMetrics, FitsTextFromOutsideBetweenTheCharactersAUserSees) {
    TextMetrics metrics(ZVP_TEST_RESOURCES);
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    const std::string ellipsis = "\u2026";
    struct Case {
        const char* what;
        std::string text;
    };
    for (const Case& c : {Case{"Latin", "A very long title that will not fit in the row"},
                          Case{"Japanese", repeat("夜に駆ける", 8)}, Case{"Hebrew", repeat("שיר של יום ", 8)},
                          Case{"combining accents", repeat("e\u0301", 40)},
                          Case{"joined emoji", repeat("👩\u200D👩\u200D👧", 12)}}) {
        SCOPED_TRACE(c.what);
        const float width = 100;
        const std::string fitted = metrics.fittedLine(c.text, "Arial-BoldMT", 15, width, TextOrigin::Outside);
        ASSERT_GT(fitted.size(), ellipsis.size());
        ASSERT_EQ(fitted.substr(fitted.size() - ellipsis.size()), ellipsis);
        EXPECT_LE(metrics.lineWidth(fitted, "Arial-BoldMT", 15, TextOrigin::Outside), width);
        const std::string kept = fitted.substr(0, fitted.size() - ellipsis.size());
        ASSERT_EQ(c.text.compare(0, kept.size(), kept), 0) << "the start of the text";
        // The cut is not inside a cluster: what follows it starts a new one,
        // and what it keeps does not end in a joiner.
        const std::string next = c.text.substr(kept.size(), 3);
        EXPECT_NE(next.substr(0, 2), "\u0301");
        EXPECT_NE(next, "\u200D");
        EXPECT_FALSE(kept.size() >= 3 && kept.substr(kept.size() - 3) == "\u200D") << "a joiner kept";
        EXPECT_GT(metrics.lineWidth(kept + c.text.substr(kept.size(), 8) + ellipsis, "Arial-BoldMT", 15,
                                    TextOrigin::Outside),
                  width * 0.8f)
            << "not cut much shorter than it must";
    }
    EXPECT_EQ(metrics.fittedLine("夜に駆ける", "Arial-BoldMT", 15, 200, TextOrigin::Outside), "夜に駆ける");
    EXPECT_EQ(metrics.fittedLine("夜に駆ける", "Arial-BoldMT", 15, 2, TextOrigin::Outside), ellipsis);
}

TEST_F(OutsideTextTest, SitsInItsSlotAsTheViewSaysWhateverTheScript) {
    // Right-to-left text keeps the view's alignment; text from outside in
    // Latin letters takes the size and baseline of the program's own.
    const TextAlignment alignments[] = {TextAlignment::Left, TextAlignment::Center, TextAlignment::Right};
    for (int i = 0; i < 3; ++i)
        root().addSubview(outsideLabel({20, 40.0f * i, 280, 40}, "שיר של יום", alignments[i]));
    auto own = outsideLabel({20, 160, 140, 40}, "Hxgé", TextAlignment::Left);
    own->setTextOrigin(TextOrigin::Program);
    root().addSubview(own);
    root().addSubview(outsideLabel({180, 160, 140, 40}, "Hxgé", TextAlignment::Left));
    auto red = outsideLabel({20, 200, 280, 40}, "夜に駆ける", TextAlignment::Left);
    red->setTextColor({1, 0, 0, 1});
    root().addSubview(red);
    Shot shot(screenshot("slots"));

    const float shapedWidth = ui.textMetrics.lineWidth("שיר של יום", "Arial-BoldMT", 17, TextOrigin::Outside);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("alignment " + std::to_string(i));
        const int top = 40 * i;
        const Ink ink = inkIn(shot, 0, top, 320, top + 40);
        ASSERT_GT(ink.count, 0);
        EXPECT_NEAR(ink.maxX + 1 - ink.minX, shapedWidth, 3) << "drawn as the shaper measures it";
        EXPECT_NEAR((ink.minY + ink.maxY + 1) / 2.0f, top + 20, 4);
        if (alignments[i] == TextAlignment::Left) {
            EXPECT_NEAR(ink.minX, 20, 3);
        } else if (alignments[i] == TextAlignment::Center) {
            EXPECT_NEAR(ink.midX(), 160, 2);
        } else if (alignments[i] == TextAlignment::Right) {
            EXPECT_NEAR(ink.maxX, 299, 3);
        }
    }
    const Ink ownInk = inkIn(shot, 0, 160, 170, 200), outsideInk = inkIn(shot, 170, 160, 320, 200);
    EXPECT_NEAR(outsideInk.minY, ownInk.minY, 1);
    EXPECT_NEAR(outsideInk.maxY, ownInk.maxY, 1);
    EXPECT_NEAR(outsideInk.maxX - outsideInk.minX, ownInk.maxX - ownInk.minX, 2);
    EXPECT_NEAR(outsideInk.minX - 180, ownInk.minX - 20, 1);
    // The view's colour: red glyphs, nothing else.
    const Ink redInk = inkIn(shot, 0, 200, 320, 240);
    ASSERT_GT(redInk.count, 0);
    long notRed = 0;
    for (int y = redInk.minY; y <= redInk.maxY; ++y)
        for (int x = redInk.minX; x <= redInk.maxX; ++x)
            if (shot.brightness(x, y) > 100 && std::max(shot.at(x, y)[1], shot.at(x, y)[2]) > 40) ++notRed;
    EXPECT_EQ(notRed, 0);
}

TEST_F(OutsideTextTest, ATextViewWrapsItWithinItsInsetIntoTheLinesMeasured) {
    const std::string name = "ノートパソコン ThinkBook 14 第三世代 モデル 21DH";
    const float width = 120;
    const int lines = ui.textMetrics.lineCount(name, "Verdana", 14, width - 2 * TextView::kTextInset,
                                               TextOrigin::Outside);
    ASSERT_GE(lines, 3);
    EXPECT_EQ(ui.textMetrics.lineCount(name, "Verdana", 14, 1000, TextOrigin::Outside), 1);
    auto text = std::make_shared<TextView>(Rect{0, 100, width, 300});
    text->setText(name);
    text->setFont("Verdana", 14);
    text->setTextColor(Color::white());
    text->setAlignment(TextAlignment::Right);
    text->setTextOrigin(TextOrigin::Outside);
    root().addSubview(text);
    Shot shot(screenshot("wrapped"));
    const Ink ink = inkIn(shot, 0, 100, 320, 400);
    ASSERT_GT(ink.count, 0);
    EXPECT_GE(ink.minX, TextView::kTextInset);
    EXPECT_NEAR(ink.maxX, width - TextView::kTextInset, 2);
    EXPECT_GE(ink.minY, 100 + TextView::kTextInset);
    // Every measured line holds text, flush right, and nothing is drawn
    // below the last.
    const float line = ui.textMetrics.lineHeight("Verdana", 14), top = 100 + TextView::kTextInset;
    for (int k = 0; k < lines; ++k) {
        const Ink ink = inkIn(shot, 0, int(top + k * line), 320, int(top + (k + 1) * line));
        ASSERT_GT(ink.count, 0) << "line " << k;
        EXPECT_NEAR(ink.maxX, width - TextView::kTextInset, 3) << "line " << k;
    }
    EXPECT_EQ(inkIn(shot, 0, int(std::ceil(top + (lines + 0.5f) * line)), 320, 400).count, 0);
}

TEST_F(OutsideTextTest, TheSongPickerShowsTitlesAndArtistsOfEveryScriptWithinTheirRows) {
    auto picker = std::make_shared<SongPicker>(ui);
    picker->setSongs({{"夜に駆ける", "🎉 ヨルシカ", "/music/1.mp3"},
                      {"أغنية الحب الطويلة جدا التي لا تتسع في السطر أبدا", "فيروز", "/music/2.mp3"},
                      {"שיר של יום ארוך מאוד שלא נכנס בשורה אחת בכלל", "🎵 להקה", "/music/3.mp3"},
                      {"✓ Done ★ Stars", "", "/music/4.mp3"}});
    picker->present(false);
    loop.advanceBy(1);
    Shot shot(screenshot("songs"));
    const Rect list = PickerPage::kListFrame;
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        const int top = int(list.y + row * SongPicker::kRowHeight);
        const Ink ink = inkIn(shot, int(list.x), top + 2, int(list.maxX()), top + int(SongPicker::kRowHeight) - 2);
        ASSERT_GT(ink.count, 40);
        EXPECT_GE(ink.minX, int(list.x + 14) - 1);
        EXPECT_LE(ink.maxX, int(list.maxX() - 14)) << "cut to fit the row";
    }
    // The first title as the shaper draws it, its artist with the emoji's colours.
    const int firstTop = int(list.y);
    const Ink title = inkIn(shot, int(list.x), firstTop + 5, int(list.maxX()), firstTop + 25);
    const float titleWidth = ui.textMetrics.lineWidth("夜に駆ける", "Arial-BoldMT", 15, TextOrigin::Outside);
    EXPECT_NEAR(title.maxX + 1 - title.minX, titleWidth, 3);
    if (systemHasFontsFor("🎉", true)) {
        EXPECT_TRUE(colouredIn(shot, int(list.x), firstTop + 25, int(list.maxX()), firstTop + 42));
    }
}
