// Redrawing only what changed: the damage found between two frames, and
// partial redraws that must leave exactly the pixels a full redraw gives.
#include "UiFixture.h"
#include "unit/RenderTarget.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Damage.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TextView.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>

using namespace zvp;
using namespace zvp::test;

namespace {

// --- The comparison of two frames' view lists ---

int a, b, c;  // stand-ins for views

// One entry of a frame's view list; most views here paint nothing opaque.
DrawnView drawn(const void* view, uint64_t stamp, PixelRect rect, PixelRect opaque = {}) {
    return {view, stamp, rect, opaque};
}

// Tests pixel by pixel whether the rectangles together cover the area, so it may be split among
// several of them. An empty area counts as covered.
bool covers(const std::vector<PixelRect>& rects, const PixelRect& area) {
    for (int y = area.y; y < area.bottom(); ++y)
        for (int x = area.x; x < area.right(); ++x) {
            bool hit = false;
            for (const PixelRect& r : rects) hit = hit || r.contains({x, y, 1, 1});
            if (!hit) return false;
        }
    return true;
}

TEST(DamageTest, ChangedRectsListOldAndNewPlacesOfWhatDiffers) {
    const PixelRect ra{0, 0, 10, 10}, rb{5, 5, 10, 10}, rc{50, 50, 4, 4}, moved{100, 0, 10, 10};
    struct Case {
        const char* what;
        std::vector<DrawnView> before, after;
        std::vector<PixelRect> expected;
    };
    const std::vector<Case> cases = {
        {"nothing changed", {drawn(&a, 1, ra), drawn(&b, 2, rb)}, {drawn(&a, 1, ra), drawn(&b, 2, rb)}, {}},
        {"moved", {drawn(&a, 1, ra), drawn(&b, 2, rb)}, {drawn(&a, 1, moved), drawn(&b, 2, rb)}, {ra, moved}},
        {"redrawn in place", {drawn(&a, 1, ra)}, {drawn(&a, 7, ra)}, {ra, ra}},
        {"appeared", {drawn(&a, 1, ra)}, {drawn(&a, 1, ra), drawn(&c, 3, rc)}, {rc}},
        {"disappeared", {drawn(&a, 1, ra), drawn(&c, 3, rc)}, {drawn(&a, 1, ra)}, {rc}},
        // b comes to the front over a: where they overlap a's pixels now lose.
        {"reordered",
         {drawn(&b, 2, rb), drawn(&a, 1, ra), drawn(&c, 3, rc)},
         {drawn(&a, 1, ra), drawn(&b, 2, rb), drawn(&c, 3, rc)},
         {rb, rb}},
        {"draws nothing", {drawn(&a, 1, {})}, {drawn(&a, 2, {})}, {}},
    };
    for (const Case& k : cases) EXPECT_EQ(changedRects(k.before, k.after), k.expected) << k.what;
}

TEST(DamageTest, ViewsWhollyUnderTheOpaquePartOfALaterViewDrawNothing) {
    int d, e;
    const PixelRect page{0, 0, 100, 100};
    struct Case {
        const char* what;
        std::vector<DrawnView> frame;
        std::vector<bool> covered;
    };
    const std::vector<Case> cases = {
        {"under a later opaque page", {drawn(&a, 1, {10, 10, 20, 20}), drawn(&b, 2, page, page)}, {true, false}},
        {"partly outside it", {drawn(&a, 1, {90, 10, 20, 20}), drawn(&b, 2, page, page)}, {false, false}},
        {"drawn after it", {drawn(&b, 2, page, page), drawn(&a, 1, {10, 10, 20, 20})}, {false, false}},
        {"under its opaque part only",
         {drawn(&a, 1, {10, 10, 20, 20}), drawn(&c, 3, {60, 60, 20, 20}), drawn(&b, 2, page, {0, 0, 50, 50})},
         {true, false, false}},
        {"a translucent page covers nothing", {drawn(&a, 1, {10, 10, 20, 20}), drawn(&b, 2, page)}, {false, false}},
        {"under a view that is itself covered",
         {drawn(&a, 1, {10, 10, 20, 20}), drawn(&d, 4, {0, 0, 50, 50}, {0, 0, 50, 50}), drawn(&e, 5, page, page)},
         {true, true, false}},
    };
    for (const Case& k : cases) {
        std::vector<DrawnView> frame = k.frame;
        EXPECT_EQ(emptyCoveredViews(frame), k.covered) << k.what;
        for (size_t i = 0; i < frame.size(); ++i) {
            if (k.covered[i]) {
                EXPECT_TRUE(frame[i].rect.empty() && frame[i].stamp == 0) << k.what;
            }
        }
    }
}

// In the first case the third box spans x 5 to 25 and so joins the boxes at 0..10 and 20..30,
// which do not touch each other. The empty rectangle is dropped and does not stretch the result to
// a corner.
TEST(DamageTest, CoalesceMergesOverlapsAndKeepsToTheLimit) {
    // Overlapping boxes become one, also when a merge makes them meet a third.
    EXPECT_EQ(coalesce({{0, 0, 10, 10}, {20, 0, 10, 10}, {5, 5, 20, 2}, {}}, 4),
              (std::vector<PixelRect>{{0, 0, 30, 10}}));
    // Apart they stay apart, up to the limit; past it the closest pair merges.
    const std::vector<PixelRect> apart{{0, 0, 10, 10}, {200, 0, 10, 10}, {0, 400, 10, 10}, {14, 0, 10, 10}};
    EXPECT_EQ(coalesce(apart, 4).size(), 4u);
    // One box too many: the pair at x 0..10 and 14..24 is only 4 pixels apart, against gaps of
    // well over 100 to the others, so it becomes 0..24 and takes the first one's place.
    const auto three = coalesce(apart, 3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_TRUE(covers(three, {0, 0, 24, 10}));
    EXPECT_EQ(three[0], (PixelRect{0, 0, 24, 10}));
}

// --- Partial redraws against full ones ---

AffineTransform turn(float radians) {
    // A rotation without any shift, so a view given this transform turns about its anchor point,
    // by default its centre.
    const float c = std::cos(radians), s = std::sin(radians);
    return {c, s, -s, c, 0, 0};
}

// Draws with the canvas calls that go through triangles.
class Shapes : public View {
public:
    using View::View;
    // Parts of both shapes are translucent, so a pixel blended twice, or blended over stale
    // content, comes out in another colour and fails the comparison.
    void drawContent(Canvas& canvas) const override {
        const Rect r = bounds();
        canvas.fillGradient({r.x, r.y, r.width, r.height / 2}, {1, 1, 0, 1}, {0, 0, 1, 0.5f});
        canvas.fillRoundedRect({r.x + 4, r.midY(), r.width - 8, r.height / 2 - 4}, 8, {0, 1, 0.5f, 0.7f});
    }
};

// Pixels that differ from each other, so that sampling from the wrong
// place shows; translucent ones when `alpha` is below 255.
std::shared_ptr<const Pixmap> pattern(int w, int h, uint8_t alpha) {
    auto p = std::make_shared<Pixmap>();
    p->width = w;
    p->height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Translucent patterns vary in alpha too: with 200, pixel (2, 1) gets 200 - 17 = 183,
            // and the range is 141 to 200. An alpha below 59 could wrap around to a high value.
            const uint8_t a = alpha == 255 ? 255 : uint8_t(alpha - (x * 7 + y * 3) % 60);
            // The colour products stay below 256 for the sizes used here: at most 7 by 5 pixels,
            // they reach 6 * 37 = 222, 4 * 53 = 212 and 10 * 23 = 230. Larger patterns would wrap
            // and repeat colours less predictably.
            p->rgba.insert(p->rgba.end(), {uint8_t(x * 37), uint8_t(y * 53), uint8_t((x + y) * 23), a});
        }
    return p;
}

// Draws as many bars as its parent says, as a list's content view draws the
// cells its list holds: only the parent marks itself changed.
class Bars : public View {
public:
    using View::View;
    int* count = nullptr;
    void drawContent(Canvas& canvas) const override {
        for (int i = 0; i < *count; ++i) canvas.fillRect({4.0f + 12 * i, 4, 8, 20}, {1, 1, 1, 0.8f});
    }
};

// A mix of drawing kinds that overlap in places: solid, clipped, scaled, rotated, text and
// triangles. Subviews added later lie on top. The members keep a handle on each view so that a
// test can change it, and keep it alive even once it is removed from the tree.
struct Scene {
    std::shared_ptr<View> root = std::make_shared<View>(Rect{0, 0, 320, 480});
    std::shared_ptr<View> back, box, clipper, scrolled, shapes, spinner;
    std::shared_ptr<ImageView> skin, glass, stretched;
    std::shared_ptr<Label> label;

    Scene() {
        back = solid({0, 0, 320, 480}, {0.2f, 0.3f, 0.4f, 1});
        root->addSubview(back);
        skin = image({20, 20, 40, 30}, ImageSource::resource("skin.png"));  // opaque, drawn at its own size
        root->addSubview(skin);
        glass = image({40, 35, 40, 40}, ImageSource::fromPixels(pattern(7, 5, 200)));  // translucent, scaled
        root->addSubview(glass);
        stretched = image({150, 20, 37, 23}, ImageSource::fromPixels(pattern(6, 4, 255)));  // opaque, scaled
        root->addSubview(stretched);
        box = solid({100, 100, 30, 30}, {1, 0, 0, 0.6f});
        root->addSubview(box);
        clipper = solid({20, 200, 120, 60}, {0, 0, 0, 0.3f});
        clipper->setClipsToBounds(true);
        // Spans -30 to 170 in a clipper 120 wide, so it is cut off on both sides, before and after
        // the scroll by 17.
        scrolled = solid({-30, 10, 200, 30}, {0.9f, 0.9f, 0.1f, 1});
        clipper->addSubview(scrolled);
        root->addSubview(clipper);
        shapes = std::make_shared<Shapes>(Rect{180, 120, 90, 70});
        root->addSubview(shapes);
        spinner = image({200, 300, 50, 30}, ImageSource::fromPixels(pattern(5, 3, 180)));
        spinner->setTransform(turn(0.4f));
        root->addSubview(spinner);
        label = std::make_shared<Label>(Rect{10, 400, 300, 40});
        label->setText("87% charged");
        label->setFont("Arial-BoldMT", 24);
        label->setTextColor(Color::white());
        label->setAlignment(TextAlignment::Center);
        root->addSubview(label);
    }

    static std::shared_ptr<View> solid(Rect frame, Color color) {
        auto v = std::make_shared<View>(frame);
        v->setBackgroundColor(color);
        return v;
    }
    static std::shared_ptr<ImageView> image(Rect frame, ImageSource source) {
        auto v = std::make_shared<ImageView>(frame);
        v->setImage(std::move(source));
        return v;
    }
};

using Target = zvp::testing::RenderTarget;

// Where two surfaces of one size differ first, or "" when they do not.
std::string firstDifference(SDL_Surface* x, SDL_Surface* y) {
    // Rows are stepped by pitch, since they may be padded. Pixels are compared as whole 32-bit
    // values, so both surfaces need the same size and the same 32-bit format.
    for (int row = 0; row < x->h; ++row) {
        const auto* p = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(x->pixels) + row * x->pitch);
        const auto* q = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(y->pixels) + row * y->pitch);
        for (int col = 0; col < x->w; ++col)
            if (p[col] != q[col]) {
                std::ostringstream out;
                out << "pixel (" << col << ", " << row << ") is " << std::hex << p[col] << ", a full redraw gives "
                    << q[col];
                return out.str();
            }
    }
    return "";
}

// Overlapping rectangles are counted twice, so the sum is never less than the area really touched.
long areaOf(const std::vector<PixelRect>& rects) {
    long sum = 0;
    for (const PixelRect& r : rects) sum += r.area();
    return sum;
}

struct PartialRedrawTest : UiFixture {
    void SetUp() override {
        UiFixture::SetUp();
        writeSolidPng(dir / "res" / "skin.png", 40, 30, {30, 200, 90, 255});
        writeSolidPng(dir / "res" / "other.png", 40, 30, {250, 120, 0, 255});
    }

    // Draws the scene, changes it, redraws the changes and compares every
    // pixel with a fresh renderer's full redraw of the changed scene.
    void expectPartialEqualsFull(const char* what, float scale, const std::function<void(Scene&)>& change) {
        SCOPED_TRACE(std::string(what) + " at scale " + std::to_string(scale));
        Scene scene;
        Target partial(dir / "res", scale);
        // Gives the renderer a frame to compare with; without it the next call would redraw the
        // whole canvas and prove nothing about partial redraws.
        partial.renderer->drawScene({scene.root.get()});
        change(scene);
        const std::vector<PixelRect> damage = partial.renderer->drawChanges({scene.root.get()});
        partial.flush();
        EXPECT_FALSE(damage.empty()) << "the change went unseen";
        // Equal pixels alone would also pass after a full redraw, which reports the whole canvas
        // as its damage. This bound makes sure the partial path ran.
        EXPECT_LT(areaOf(damage), partial.renderer->canvasRect().area() / 2) << "fell back to a full redraw";
        for (const PixelRect& r : damage) EXPECT_TRUE(partial.renderer->canvasRect().contains(r)) << "off the canvas";

        Target full(dir / "res", scale);
        full.renderer->drawScene({scene.root.get()});
        full.flush();
        EXPECT_EQ(firstDifference(partial.surface, full.surface), "");
        // A second frame without changes draws nothing.
        EXPECT_TRUE(partial.renderer->drawChanges({scene.root.get()}).empty());
    }
};

}  // namespace

TEST_F(PartialRedrawTest, RedrawingOnlyTheChangesGivesTheFullRedrawsPixels) {
    // Each change starts from a new scene, so the entries do not build on each other. A new entry
    // must stay small enough to damage less than half the canvas. The box, for instance, moves to
    // 30..60, onto both the skin and the glass, so several layers must be redrawn in the right
    // order.
    const std::vector<std::pair<const char*, std::function<void(Scene&)>>> changes = {
        {"opaque image fades", [](Scene& s) { s.skin->setAlpha(0.35f); }},
        {"translucent box moves over others", [](Scene& s) { s.box->setFrame({30, 30, 30, 30}); }},
        {"scaled image moves under a translucent one", [](Scene& s) { s.stretched->setCenter({60, 50}); }},
        {"rotated view turns", [](Scene& s) { s.spinner->setTransform(turn(1.1f)); }},
        {"gradients and rounded corners shift", [](Scene& s) { s.shapes->setCenter({221.5f, 160.25f}); }},
        {"clipped content scrolls", [](Scene& s) { s.clipper->setBounds({17, 0, 120, 60}); }},
        {"view hidden", [](Scene& s) { s.glass->setHidden(true); }},
        {"view removed", [](Scene& s) { s.box->removeFromSuperview(); }},
        {"view added", [](Scene& s) { s.root->addSubview(Scene::solid({60, 60, 20, 50}, {1, 1, 1, 0.5f})); }},
        {"brought to the front", [](Scene& s) { s.root->bringSubviewToFront(*s.skin); }},
        {"text changes", [](Scene& s) { s.label->setText("88% charged"); }},
        {"image changes", [](Scene& s) { s.skin->setImageNamed("other.png"); }},
        {"stretched image moves partly off the canvas", [](Scene& s) { s.stretched->setCenter({310, 470}); }},
        {"moves by part of a pixel", [](Scene& s) { s.box->setCenter({115.6f, 115.3f}); }},
    };
    // At 1.5 edges can fall between pixels, such as the glass's top at 35 * 1.5 = 52.5, so damage
    // rounded too tightly would leave a stale edge.
    for (float scale : {1.0f, 1.5f})
        for (const auto& [what, change] : changes) expectPartialEqualsFull(what, scale, change);
}

TEST_F(PartialRedrawTest, AnAnimationFrameRedrawsTheMovingViewsOldAndNewPlace) {
    Scene scene;
    scene.root->setUiContext(&ui);  // so that the animator hears its views
    Target partial(dir / "res", 1);
    partial.renderer->drawScene({scene.root.get()});
    const PixelRect was{100, 100, 30, 30};

    animator.beginAnimations("Slide", 1.0);
    scene.box->setCenter({215, 365});  // to 200..230, 350..380
    scene.skin->setAlpha(0);
    animator.commitAnimations();
    loop.advanceBy(0.5);  // halfway: the box covers 150..180, 225..255
    // Drawing follows the presentation while a view animates. The model already has the box at its
    // goal and the skin at alpha 0, so without this step the frame would not show the halfway
    // state.
    animator.updatePresentation();
    const auto damage = partial.renderer->drawChanges({scene.root.get()});
    partial.flush();
    EXPECT_TRUE(covers(damage, was));
    EXPECT_TRUE(covers(damage, {150, 225, 30, 30}));
    EXPECT_TRUE(covers(damage, {20, 20, 40, 30}));  // the fading skin
    EXPECT_FALSE(covers(damage, {10, 400, 300, 40}));  // the label did not change

    // The clock has not moved since, so the fresh renderer draws the same halfway state.
    Target full(dir / "res", 1);
    full.renderer->drawScene({scene.root.get()});
    full.flush();
    EXPECT_EQ(firstDifference(partial.surface, full.surface), "");
}

TEST_F(PartialRedrawTest, FrameAfterFrameOnlyWhatChangedIsMeasuredAgainAndThePixelsStayRight) {
    Scene scene;
    scene.root->setUiContext(&ui);
    // A child whose drawing follows its parent's state, under a translucent
    // rounded box (an alert over the scene) and over the moving red box.
    int bars = 2;
    auto holder = Scene::solid({90, 300, 150, 30}, {0, 0, 0, 0.4f});
    auto content = std::make_shared<Bars>(Rect{0, 0, 150, 30});
    content->count = &bars;
    holder->addSubview(content);
    scene.root->addSubview(holder);
    scene.root->addSubview(std::make_shared<Shapes>(Rect{80, 80, 120, 90}));
    Target partial(dir / "res", 1);
    partial.renderer->drawScene({scene.root.get()});

    animator.beginAnimations("Slide", 1.0);
    scene.box->setCenter({160, 320});
    scene.skin->setAlpha(0);
    animator.commitAnimations();
    for (int step = 1; step <= 12; ++step) {
        SCOPED_TRACE(step);
        loop.advanceBy(0.1);
        if (step == 5) {
            bars = 5;
            holder->markSceneChanged();
        }
        animator.updatePresentation();
        partial.renderer->drawChanges({scene.root.get()});
        partial.flush();
        Target full(dir / "res", 1);
        full.renderer->drawScene({scene.root.get()});
        full.flush();
        ASSERT_EQ(firstDifference(partial.surface, full.surface), "");
    }
}

TEST_F(PartialRedrawTest, AViewKeptFromTheLastFrameKeepsItsImageInTheCache) {
    // A small picture in sight all along, a box that moves away from it, and
    // four large pictures past the cache's budget, drawn small in a corner
    // for one frame and hidden again.
    auto root = Scene::solid({0, 0, 320, 480}, {0, 0, 0, 1});
    root->setUiContext(&ui);
    auto kept = Scene::image({10, 10, 40, 30}, ImageSource::resource("skin.png"));
    root->addSubview(kept);
    auto mover = Scene::solid({200, 400, 20, 20}, {1, 1, 0, 1});
    root->addSubview(mover);
    std::vector<std::shared_ptr<ImageView>> pages;
    for (int k = 0; k < 4; ++k) {
        const std::string name = "page" + std::to_string(k) + ".png";
        writeSolidPng(dir / "res" / name, 320, 480, {90, uint8_t(40 * k), 200, 255});
        pages.push_back(Scene::image({300, 10.0f * k, 10, 10}, ImageSource::resource(name)));
        pages.back()->setHidden(true);
        root->addSubview(pages.back());
    }
    Target target(dir / "res", 1);
    target.renderer->drawScene({root.get()});
    animator.beginAnimations("Slide", 1.0);
    mover->setCenter({250, 420});
    animator.commitAnimations();
    auto frame = [&] {
        loop.advanceBy(0.1);
        animator.updatePresentation();
        target.renderer->drawChanges({root.get()});
    };
    frame();
    frame();
    for (auto& page : pages) page->setHidden(false);
    frame();
    for (auto& page : pages) page->setHidden(true);
    frame();
    frame();
    // Over the budget the pictures no frame drew go, drawn longest ago
    // first: one page; the picture in sight, drawn in every frame, stays.
    const size_t page = 320 * 480 * 4, picture = 40 * 30 * 4;
    EXPECT_EQ(target.renderer->imageBytesHeld(), 3 * page + picture);
}

TEST_F(PartialRedrawTest, ChangesUnderAnOpaqueViewAreRedrawnOnlyOnceItMovesOff) {
    Scene scene;
    auto cover = Scene::image({90, 90, 60, 60}, ImageSource::resource("other.png"));  // opaque, over the red box
    scene.root->addSubview(cover);
    Target partial(dir / "res", 1);
    partial.renderer->drawScene({scene.root.get()});
    // The box now spans 105..135 by 103..133, inside the cover's 90..150. Covered in both frames,
    // it leaves no damage although it moved.
    scene.box->setCenter({120, 118});  // still wholly under it
    EXPECT_TRUE(partial.renderer->drawChanges({scene.root.get()}).empty());

    cover->setCenter({250, 400});
    // The cover now spans 220..280 by 370..430, clear of the box. The area it left has to show the
    // box at its new place, not where it was when the first frame was drawn.
    const auto damage = partial.renderer->drawChanges({scene.root.get()});
    partial.flush();
    EXPECT_TRUE(covers(damage, {105, 103, 30, 30}));  // the box where it went while covered
    Target full(dir / "res", 1);
    full.renderer->drawScene({scene.root.get()});
    full.flush();
    EXPECT_EQ(firstDifference(partial.surface, full.surface), "");
}

TEST_F(PartialRedrawTest, FallsBackToAFullRedrawWhenMostChangesOrTheTargetIsUnknown) {
    Scene scene;
    Target target(dir / "res", 1);
    const PixelRect whole = target.renderer->canvasRect();
    EXPECT_EQ(target.renderer->drawChanges({scene.root.get()}), std::vector<PixelRect>{whole});  // nothing drawn yet
    // The background view fills the canvas, so one colour change damages all of it.
    scene.back->setBackgroundColor({0.5f, 0.1f, 0.1f, 1});
    EXPECT_EQ(target.renderer->drawChanges({scene.root.get()}), std::vector<PixelRect>{whole});
    // The scene is the same as in the call before, so the full redraw comes from the renderer no
    // longer relying on what the target holds.
    target.renderer->forgetTarget();
    EXPECT_EQ(target.renderer->drawChanges({scene.root.get()}), std::vector<PixelRect>{whole});
}
