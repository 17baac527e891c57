#include "UiFixture.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

#include <chrono>
#include <cmath>
#include <fstream>

#include <sys/stat.h>

using namespace zvp;
using namespace zvp::test;

namespace {

std::shared_ptr<View> solid(Rect frame, Color color) {
    auto v = std::make_shared<View>(frame);
    v->setBackgroundColor(color);
    return v;
}

std::shared_ptr<ImageView> image(Rect frame, ImageSource source) {
    auto v = std::make_shared<ImageView>(frame);
    v->setImage(std::move(source));
    return v;
}

struct RenderTest : UiFixture {
    ViewController controller{ui};

    void SetUp() override {
        UiFixture::SetUp();
        writeSolidPng(dir / "res" / "red.png", 4, 4, {255, 0, 0, 255});
        writeSolidPng(dir / "res" / "red@2x.png", 8, 8, {0, 255, 0, 255});  // tells which one was drawn
        writeSolidPng(dir / "res" / "blue_half.png", 4, 4, {0, 0, 255, 128});
    }

    View& root() { return *controller.view(); }

    // Two images with alpha over each other, a scaled layer, alpha down the tree.
    void buildOverlapScene() {
        // The red picture covers 10..50 and the half-blue one 30..70 on both axes, so 30..50 shows
        // both. The order of adding matters: the later sibling is drawn on top.
        root().addSubview(image({10, 10, 40, 40}, ImageSource::resource("red.png")));
        root().addSubview(image({30, 30, 40, 40}, ImageSource::resource("blue_half.png")));
        auto scaled = solid({100, 100, 20, 20}, Color::white());
        scaled->setTransform(AffineTransform::scale(2, 2));
        root().addSubview(scaled);
    }

    // s is the number of pixels per point: the scene is laid out in points, the shot is in pixels.
    void checkOverlapScene(const Shot& shot, int s) {
        EXPECT_TRUE(pixelIs(shot, 20 * s, 20 * s, {255, 0, 0}));
        // Alpha 128 of 255 gives 128 of blue, and the remaining 127/255 of red gives 127.
        EXPECT_TRUE(pixelIs(shot, 40 * s, 40 * s, {127, 0, 128}));  // half blue over red
        EXPECT_TRUE(pixelIs(shot, 60 * s, 60 * s, {0, 0, 128}));    // half blue over black
        EXPECT_TRUE(pixelIs(shot, 5 * s, 5 * s, {0, 0, 0}));
        // Scale 2 around the centre (110, 110): 90..130.
        EXPECT_TRUE(pixelIs(shot, 91 * s, 91 * s, {255, 255, 255}));
        EXPECT_TRUE(pixelIs(shot, 129 * s, 129 * s, {255, 255, 255}));
        EXPECT_TRUE(pixelIs(shot, 89 * s, 110 * s, {0, 0, 0}));
        EXPECT_TRUE(pixelIs(shot, 131 * s, 110 * s, {0, 0, 0}));
    }
};

}  // namespace

TEST_F(RenderTest, ImagesWithAlphaBlendOverEachOtherAndTransformsScaleAroundTheCentre) {
    buildOverlapScene();
    auto window = openWindow();
    window->setRootViewController(&controller);
    Shot shot(shoot(*window, "overlap"));
    ASSERT_TRUE(shot.ok());
    EXPECT_EQ(shot.width(), 320);
    EXPECT_EQ(shot.height(), 480);
    checkOverlapScene(shot, 1);
}

TEST_F(RenderTest, RealWindowShowsTheSameAsHeadless) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    buildOverlapScene();
    auto window = openWindow({false, 1});
    window->setRootViewController(&controller);
    window->makeKeyAndVisible();
    // The first frame comes with the window's exposure, drawn once. The
    // time is a guard against a hang, not a bound on how long it takes.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (window->framesDrawn() == 0 && std::chrono::steady_clock::now() < giveUp) {
        window->wait(0.05);
        loop.runPending();
    }
    EXPECT_EQ(window->framesDrawn(), 1u);
    EXPECT_GE(window->firstFrameTime(), 0);
    Shot shot(shoot(*window, "windowed"));
    ASSERT_TRUE(shot.ok());
    EXPECT_EQ(shot.width(), 320);
    checkOverlapScene(shot, 1);
}

// Hidden, the window lets go of SDL video and all it drew with; shown
// again, it draws its views as before. Closing it asks the close handler.
// The display must stay as a desktop's does when its last client leaves
// (./dev's Xvfb does not reset).
TEST_F(RenderTest, AHiddenWindowLetsGoOfVideoAndDrawsItsViewsWhenShownAgain) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    buildOverlapScene();
    auto window = openWindow({false, 1});
    window->setRootViewController(&controller);
    int closes = 0;
    window->setCloseHandler([&] { ++closes; });
    // The time is a guard against a hang, not a bound on how long it takes.
    auto awaitFirstFrame = [&] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (window->firstFrameTime() < 0 && std::chrono::steady_clock::now() < giveUp) {
            window->wait(0.05);
            loop.runPending();
        }
        return window->firstFrameTime() >= 0;
    };
    window->makeKeyAndVisible();
    ASSERT_TRUE(awaitFirstFrame());

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    window->handleEvent(close);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(loop.quitRequested()) << "closing is the handler's to decide";

    window->hide();
    EXPECT_FALSE(window->isShown());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "SDL video stays up while hidden";
    std::string error;
    EXPECT_FALSE(window->screenshot((dir / "hidden.png").string(), &error));
    EXPECT_NE(window->dumpViews().dump().find(R"("window": "hidden")"), std::string::npos);

    ASSERT_TRUE(window->show(&error)) << error;
    EXPECT_TRUE(window->isShown());
    ASSERT_TRUE(awaitFirstFrame()) << "no first frame after showing";
    Shot shot(shoot(*window, "shown-again"));
    ASSERT_TRUE(shot.ok());
    checkOverlapScene(shot, 1);
}

TEST_F(RenderTest, AlphaMultipliesDownHiddenSkipsAndAnchorMovesTheScaleOrigin) {
    // The outer view has no colour of its own, so the grey measured below comes from the inner one
    // alone: 255 * 0.5 * 0.5 = 63.75, rounded to 64.
    auto outer = solid({0, 200, 50, 50}, Color::clear());
    outer->setAlpha(0.5f);
    auto inner = solid({0, 0, 50, 50}, Color::white());
    inner->setAlpha(0.5f);
    outer->addSubview(inner);
    root().addSubview(outer);

    auto hidden = solid({60, 200, 50, 50}, Color::clear());
    hidden->setHidden(true);
    hidden->addSubview(solid({0, 0, 50, 50}, Color::white()));
    root().addSubview(hidden);

    // The battery filler's set-up: anchored at its right edge, then scaled in x.
    auto filler = solid({120, 200, 100, 20}, Color::white());
    filler->setAnchorPoint({1, 0.5f});
    filler->setTransform(AffineTransform::scale(0.5f, 1));
    root().addSubview(filler);
    // The frame 120..220 put the view's position at x = 170, its centre. Moving the anchor to the
    // right edge brings that edge to 170, and halving the width of 100 around it leaves 120..170.
    EXPECT_FLOAT_EQ(filler->frame().x, 120);
    EXPECT_FLOAT_EQ(filler->frame().maxX(), 170);  // the right edge stays where the anchor is

    auto window = openWindow();
    window->setRootViewController(&controller);
    Shot shot(shoot(*window, "alpha"));
    EXPECT_TRUE(pixelIs(shot, 25, 225, {64, 64, 64}));
    EXPECT_TRUE(pixelIs(shot, 85, 225, {0, 0, 0}));
    // Anchor (1, 0.5) with the position kept: the view covers 70..170; the scale leaves 120..170.
    EXPECT_TRUE(pixelIs(shot, 121, 210, {255, 255, 255}));
    EXPECT_TRUE(pixelIs(shot, 169, 210, {255, 255, 255}));
    EXPECT_TRUE(pixelIs(shot, 118, 210, {0, 0, 0}));
    EXPECT_TRUE(pixelIs(shot, 172, 210, {0, 0, 0}));
}

TEST_F(RenderTest, BoundsOriginOffsetsChildrenAndClipsToBoundsCutsThem) {
    auto scroller = solid({0, 300, 100, 50}, Color::clear());
    scroller->setClipsToBounds(true);
    // A child's x on screen is its own x less 50, so the red child falls at -50..0 and the green
    // one at 0..200, of which clipping keeps 0..100.
    scroller->setBounds({50, 0, 100, 50});  // content scrolled by 50
    scroller->addSubview(solid({0, 0, 50, 50}, Color{1, 0, 0, 1}));    // scrolled out to the left
    scroller->addSubview(solid({50, 0, 200, 50}, Color{0, 1, 0, 1}));  // from the left edge, wider than it
    root().addSubview(scroller);

    auto window = openWindow();
    window->setRootViewController(&controller);
    Shot shot(shoot(*window, "clip"));
    EXPECT_TRUE(pixelIs(shot, 1, 325, {0, 255, 0}));
    EXPECT_TRUE(pixelIs(shot, 98, 325, {0, 255, 0}));
    EXPECT_TRUE(pixelIs(shot, 102, 325, {0, 0, 0}));
    EXPECT_TRUE(pixelIs(shot, 150, 325, {0, 0, 0}));
}

// Draws all twelve labels into one picture, each in its own row of 30 points, and finds them again
// by row number. Both pairs of loops must therefore run through fonts and alignments in the same
// order.
TEST_F(RenderTest, TextOfEachFontSitsWhereItsAlignmentSays) {
    const char* fonts[] = {"Arial-BoldMT", "Arial", "Verdana", "Verdana-Bold"};
    const TextAlignment alignments[] = {TextAlignment::Left, TextAlignment::Center, TextAlignment::Right};
    float y = 0;
    for (const char* font : fonts)
        for (TextAlignment alignment : alignments) {
            auto label = std::make_shared<Label>(Rect{20, y, 280, 30});
            label->setText("IIIIII");
            label->setFont(font, 20);
            label->setTextColor(Color::white());
            label->setAlignment(alignment);
            root().addSubview(label);
            y += 30;
        }
    auto window = openWindow();
    window->setRootViewController(&controller);
    Shot shot(shoot(*window, "text"));

    long regularInk = 0, boldInk = 0;
    int row = 0;
    for (const char* font : fonts)
        for (TextAlignment alignment : alignments) {
            SCOPED_TRACE(std::string(font) + " alignment " + std::to_string(int(alignment)));
            const int top = row++ * 30;
            Ink ink = inkIn(shot, 0, top, 320, top + 30);
            ASSERT_TRUE(ink.any());
            // A label centres its one line vertically.
            EXPECT_NEAR((ink.minY + ink.maxY + 1) / 2.0f, top + 15, 3);
            switch (alignment) {
                // The label starts at 20, has its middle at (20 + 300) / 2 = 160 and its last
                // column at 299. The slack covers the blank margins at the sides of the glyphs.
                case TextAlignment::Left: EXPECT_NEAR(ink.minX, 20, 4); break;
                case TextAlignment::Center: EXPECT_NEAR(ink.midX(), 160, 2); break;
                case TextAlignment::Right: EXPECT_NEAR(ink.maxX, 299, 4); break;
            }
            (std::string(font).find("Bold") != std::string::npos ? boldInk : regularInk) += ink.count;
        }
    EXPECT_GT(boldInk, regularInk);  // the bold names get the bold faces
}

TEST_F(RenderTest, TextViewWrapsWithinItsInsetFromTheTop) {
    auto text = std::make_shared<TextView>(Rect{0, 100, 120, 200});
    text->setText("wrap these words over several lines");
    text->setFont("Arial", 14);
    text->setTextColor(Color::white());
    root().addSubview(text);
    auto window = openWindow();
    window->setRootViewController(&controller);
    Shot shot(shoot(*window, "wrap"));
    Ink ink = inkIn(shot, 0, 100, 320, 300);
    ASSERT_TRUE(ink.any());
    // The view spans 0..120 across and 100..300 down, so an inset of 8 leaves columns 8 to 112 and
    // starts the text no higher than 108.
    EXPECT_GE(ink.minX, 8);
    EXPECT_LE(ink.maxX, 112);
    EXPECT_GE(ink.minY, 108);
    EXPECT_LT(ink.minY, 118);
    EXPECT_GT(ink.maxY - ink.minY, 3 * 14);  // at least three lines
}

TEST_F(RenderTest, MeasuredTextTakesTheLinesATextViewDraws) {
    const std::string words = "wrap these words over several lines, and a few more";
    TextMetrics& metrics = ui.textMetrics;
    // The text view wraps inside its frame less the inset on both sides, so the same width must be
    // measured for the counts to agree.
    const int lines = metrics.lineCount(words, "Arial", 14, 120 - 2 * TextView::kTextInset);
    const float line = metrics.lineHeight("Arial", 14);
    ASSERT_GE(lines, 3);
    EXPECT_LT(metrics.lineCount(words, "Arial", 14, 300), lines);
    auto text = std::make_shared<TextView>(Rect{0, 100, 120, 300});
    text->setText(words);
    text->setFont("Arial", 14);
    text->setTextColor(Color::white());
    root().addSubview(text);
    auto window = openWindow();
    window->setRootViewController(&controller);
    Shot shot(shoot(*window, "measured"));
    // Every measured line holds text, and nothing is drawn below the last.
    const float top = 100 + TextView::kTextInset;
    for (int k = 0; k < lines; ++k)
        EXPECT_TRUE(inkIn(shot, 0, int(top + k * line), 320, int(top + (k + 1) * line)).any()) << "line " << k;
    // Rounding up keeps a pixel row shared with the last line out of the empty region, which runs
    // to the view's bottom at 400.
    EXPECT_FALSE(inkIn(shot, 0, int(std::ceil(top + lines * line)), 320, 400).any()) << "more lines than measured";
}

TEST(TextMetrics, CountsLinesAsTextViewsBreakThem) {
    TextMetrics metrics(ZVP_TEST_RESOURCES);
    // The narrow and the exact width in the cases derive from this measurement, so they hold
    // whatever the font's real advance widths are.
    const float wide = metrics.lineWidth("unbreakable", "Arial", 17);
    ASSERT_GT(wide, 40);
    struct Case {
        const char* text;
        float width;
        int lines;
    };
    // Empty text takes no line, a newline breaks even where there is room, a single word wider
    // than the width is split inside itself, and a word exactly as wide as the width still fits on
    // one line.
    for (const Case& c : {Case{"", 100, 0}, Case{"OK", 100, 1}, Case{"Full\nCycle", 300, 2},
                          Case{"unbreakable", wide * 0.75f, 2}, Case{"unbreakable", wide, 1}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(metrics.lineCount(c.text, "Arial", 17, c.width), c.lines);
    }
    EXPECT_FLOAT_EQ(metrics.lineWidth("Full\nCycle", "Arial", 17), metrics.lineWidth("Full Cycle", "Arial", 17));
    EXPECT_GT(metrics.lineWidth("Full Cycle", "Arial-BoldMT", 17), metrics.lineWidth("Full Cycle", "Arial", 17));
    EXPECT_NEAR(metrics.lineHeight("Arial", 34), 2 * metrics.lineHeight("Arial", 17), 2);
}

TEST_F(RenderTest, AtTwiceTheScaleTakesDoubleImagesAndRendersTextAtThatDensity) {
    root().addSubview(image({10, 10, 40, 40}, ImageSource::resource("red.png")));
    auto label = std::make_shared<Label>(Rect{0, 100, 320, 40});
    label->setText("Crisp 42%");
    label->setFont("Arial", 17);
    label->setTextColor(Color::white());
    root().addSubview(label);

    auto window = openWindow({true, 2});
    window->setRootViewController(&controller);
    Shot shot(shoot(*window, "double"));
    ASSERT_EQ(shot.width(), 640);
    ASSERT_EQ(shot.height(), 960);
    EXPECT_TRUE(pixelIs(shot, 40, 40, {0, 255, 0}));  // red@2x.png
    // Text scaled up from a 1x rendering would repeat every column twice.
    int differingPairs = 0;
    // The label's points 100..140 are pixel rows 200..280. Pairs start at even columns because
    // there a picture stretched to twice its size would hold two copies of one column; pairs
    // starting at odd columns could differ even then.
    for (int y = 200; y < 280; ++y)
        for (int x = 0; x + 1 < 640; x += 2)
            if (std::abs(shot.brightness(x, y) - shot.brightness(x + 1, y)) > 40) ++differingPairs;
    EXPECT_GT(differingPairs, 20);
}

TEST_F(RenderTest, ImagesFromFilesPixelsAndMissingOrBrokenSources) {
    const auto file = dir / "theme.png";
    writeSolidPng(file, 2, 2, {255, 0, 0, 255});
    {
        // The inner block closes the stream, so its text has reached the file before anything
        // draws it.
        std::ofstream broken(dir / "res" / "broken.png");
        broken << "not a png";
    }
    auto fromFile = image({0, 0, 20, 20}, ImageSource::file(file.string()));
    auto pixmap = std::make_shared<Pixmap>(Pixmap{1, 1, {0, 0, 255, 255}});
    root().addSubview(fromFile);
    root().addSubview(image({20, 0, 20, 20}, ImageSource::fromPixels(pixmap)));
    root().addSubview(image({40, 0, 20, 20}, ImageSource::resource("no_such_image.png")));
    root().addSubview(image({60, 0, 20, 20}, ImageSource::resource("broken.png")));
    root().addSubview(image({80, 0, 20, 20}, ImageSource::file((dir / "gone.png").string())));
    // A stored path that became a FIFO would block a plain open for ever.
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    root().addSubview(image({100, 0, 20, 20}, ImageSource::file((dir / "pipe.png").string())));
    auto window = openWindow();
    window->setRootViewController(&controller);

    ::testing::internal::CaptureStderr();
    Shot first(shoot(*window, "first"));
    // The file changes on disk: the next frame shows the new picture.
    writeSolidPng(file, 3, 3, {0, 255, 0, 255});
    Shot second(shoot(*window, "second"));
    // The capture spans both shots, so a message repeated on each drawing would raise the line
    // count to four.
    const std::string log = ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(pixelIs(first, 10, 10, {255, 0, 0}));
    EXPECT_TRUE(pixelIs(second, 10, 10, {0, 255, 0}));
    EXPECT_TRUE(pixelIs(first, 30, 10, {0, 0, 255}));
    // These are the middles of the four views from 40 to 120: missing resource, broken resource,
    // missing file and FIFO each leave the black background showing.
    for (int x : {50, 70, 90, 110}) EXPECT_TRUE(pixelIs(second, x, 10, {0, 0, 0}));
    // One line for each unusable file, however often it is drawn; none for the missing ones.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    EXPECT_NE(log.find("broken.png"), std::string::npos) << log;
    EXPECT_NE(log.find("pipe.png"), std::string::npos) << log;
}

TEST_F(RenderTest, ASliderShowsTheThumbPictureItIsGiven) {
    auto plain = std::make_shared<Slider>(Rect{20, 20, 140, 30});
    auto pictured = std::make_shared<Slider>(Rect{20, 80, 140, 30});
    pictured->setThumbImage(ImageSource::resource("red.png"));
    root().addSubview(plain);
    root().addSubview(pictured);
    auto window = openWindow();
    window->setRootViewController(&controller);
    Shot shot(shoot(*window, "sliders"));
    // The thumbs rest at the left end, 28 points wide.
    EXPECT_TRUE(pixelIs(shot, 34, 95, {255, 0, 0}));
    // The knob's middle is x = 20 + 28 / 2 = 34, and y is the slider's own middle: 20 + 15 = 35
    // here, 80 + 15 = 95 for the pictured one.
    EXPECT_GT(shot.brightness(34, 35), 200) << "the plain knob";
}

TEST_F(RenderTest, CanvasGradientsAndRoundedRectangles) {
    struct Shapes : View {
        using View::View;
        void drawContent(Canvas& canvas) const override {
            canvas.fillGradient({0, 0, 100, 100}, Color::white(), Color::black());
            canvas.fillRoundedRect({120, 0, 100, 100}, 20, Color::white());
            canvas.strokeRect({240, 0, 60, 60}, Color{1, 0, 0, 1}, 2);
        }
    };
    root().addSubview(std::make_shared<Shapes>(Rect{0, 0, 320, 100}));
    auto window = openWindow();
    window->setRootViewController(&controller);
    Shot shot(shoot(*window, "shapes"));
    // The gradient runs from top to bottom over 100 rows: row 1 comes out near 251, row 98 near 4
    // and row 50 near 126.
    EXPECT_GT(shot.brightness(50, 1), 245);
    EXPECT_LT(shot.brightness(50, 98), 10);
    EXPECT_NEAR(shot.brightness(50, 50), 128, 6);
    EXPECT_TRUE(pixelIs(shot, 170, 50, {255, 255, 255}));
    EXPECT_TRUE(pixelIs(shot, 121, 1, {0, 0, 0}));  // outside the corner's arc
    EXPECT_TRUE(pixelIs(shot, 121, 50, {255, 255, 255}));
    // A stroke 2 wide drawn inside the rectangle covers columns 240 and 241; one centred on the
    // edge would cover 239 and 240 and leave this pixel black.
    EXPECT_TRUE(pixelIs(shot, 241, 30, {255, 0, 0}));
    EXPECT_TRUE(pixelIs(shot, 270, 30, {0, 0, 0}));
}

TEST_F(RenderTest, ScreenshotMidAnimationShowsTheInterpolatedValue) {
    auto fading = solid({0, 0, 100, 100}, Color::white());
    // Set outside the begin and commit pair, so it is not animated and gives the fade its starting
    // value.
    fading->setAlpha(0);
    root().addSubview(fading);
    auto window = openWindow();
    window->setRootViewController(&controller);
    animator.beginAnimations("Fade", 1.0);
    fading->setAlpha(1);
    animator.commitAnimations();
    // Half of the one-second fade: alpha 0.5 over black gives 255 * 0.5, or 128 rounded.
    loop.advanceBy(0.5);
    Shot middle(shoot(*window, "middle"));
    EXPECT_TRUE(pixelIs(middle, 50, 50, {128, 128, 128}));
    loop.advanceBy(0.5);
    Shot end(shoot(*window, "end"));
    EXPECT_TRUE(pixelIs(end, 50, 50, {255, 255, 255}));
}

namespace {

// A row of black text on white, as the program's wheels show.
std::shared_ptr<View> textRow(Rect frame) {
    auto row = solid(frame, Color::white());
    auto label = std::make_shared<Label>(Rect{0, 0, 280, 42});
    label->setText("367hr 12min");
    label->setFont("Arial", 19);
    label->setAlignment(TextAlignment::Right);
    row->addSubview(label);
    return row;
}

struct TextRows : PickerViewDataSource, PickerViewDelegate {
    int numberOfComponentsInPickerView(PickerView&) override { return 1; }
    int numberOfRowsInComponent(PickerView&, int) override { return 8; }
    std::shared_ptr<View> viewForRow(PickerView&, int, int) override { return textRow({0, 0, 292, 42}); }
    void didSelectRow(PickerView&, int, int) override {}
};

// The dark pixels (text on white) of the rows y0 .. y1 - 1 inside the
// wheel's dark frame.
Ink darkInkIn(const Shot& shot, int y0, int y1) {
    Ink ink;
    for (int y = y0; y < y1; ++y)
        for (int x = 14; x < 306; ++x)
            if (shot.brightness(x, y) < 60) {
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ++ink.count;
            }
    return ink;
}

}  // namespace

// The rows of a wheel are as wide as they are made, however far round the
// drum (a narrowed text loses whole columns of pixels, its spaces first), and
// the selection band over the middle row leaves its text as dark as the
// others'.
TEST_F(RenderTest, AWheelsRowsKeepTheirWidthAndTheSelectedOneStaysDark) {
    TextRows rows;
    auto picker = std::make_shared<PickerView>(Rect{0, 264, 0, 0});
    picker->setShowsSelectionIndicator(true);
    picker->setDataSource(&rows);
    picker->setDelegate(&rows);
    picker->selectRow(2, 0, false);
    root().addSubview(picker);
    root().addSubview(textRow({14, 100, 292, 42}));  // the same row, flat, where a wheel's rows sit across
    auto window = openWindow();
    window->setRootViewController(&controller);
    Shot shot(shoot(*window, "wheel"));
    // The middle row rests at y 372; two rows on, the drum shows the row
    // about 78 points lower, at three quarters of its height.
    const Ink flat = darkInkIn(shot, 100, 142), selected = darkInkIn(shot, 358, 386),
              lower = darkInkIn(shot, 438, 462);
    ASSERT_TRUE(flat.any());
    EXPECT_GE(selected.count * 10, flat.count * 7) << "the band washes the selected text out";
    for (const Ink& row : {selected, lower}) {
        EXPECT_EQ(row.minX, flat.minX);
        EXPECT_EQ(row.maxX, flat.maxX);
    }
}

