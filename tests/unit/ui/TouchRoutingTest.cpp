#include "UiFixture.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"

#include <SDL.h>

#include <sstream>
#include <string>
#include <vector>

using namespace zvp;
using namespace zvp::test;

namespace {

struct Event {
    std::string who;
    std::string phase;
    Point at;
    float notches = 0;  // of a wheel turn
};

// "who phase x,y", and the notches of a wheel turn.
std::vector<std::string> lines(const std::vector<Event>& log) {
    std::vector<std::string> out;
    for (const Event& e : log) {
        std::ostringstream line;
        line << e.who << ' ' << e.phase << ' ' << e.at.x << ',' << e.at.y;
        if (e.phase == "wheel") line << ' ' << e.notches;
        out.push_back(line.str());
    }
    return out;
}

// A widget that writes down what it gets.
struct Pad : View {
    Pad(Rect frame, std::string name, std::vector<Event>& log) : View(frame), log_(log) { setDebugName(std::move(name)); }
    bool takesTouches() const override { return true; }
    void touchBegan(Point p) override { log_.push_back({debugName(), "began", p}); }
    void touchMoved(Point p) override { log_.push_back({debugName(), "moved", p}); }
    void touchEnded(Point p) override { log_.push_back({debugName(), "ended", p}); }
    void touchCancelled() override { log_.push_back({debugName(), "cancelled", {}}); }
    bool wheelTurned(Point p, float notches) override {
        log_.push_back({debugName(), "wheel", p, notches});
        return true;
    }
    bool arrowKeyPressed(ArrowKey key) override {
        static const char* names[] = {"Up", "Down", "Left", "Right"};
        log_.push_back({debugName(), std::string("arrow ") + names[int(key)], {}});
        return true;
    }
    std::vector<Event>& log_;
};

struct RecordingController : ViewController {
    RecordingController(UiContext& ui, std::vector<Event>& log) : ViewController(ui), log_(log) {}
    void touchesBegan(const TouchSet& t) override { log_.push_back({"controller", "began", t.at(0).location}); }
    void touchesMoved(const TouchSet& t) override { log_.push_back({"controller", "moved", t.at(0).location}); }
    void touchesEnded(const TouchSet& t) override { log_.push_back({"controller", "ended", t.at(0).location}); }
    void touchesCancelled(const TouchSet& t) override {
        log_.push_back({"controller", "cancelled", t.at(0).location});
    }
    void keyPressed(char32_t key) override { log_.push_back({"controller", std::string("key ") + char(key), {}}); }
    std::vector<Event>& log_;
};

// SDL's events, made as SDL would deliver them.
SDL_Event buttonEvent(Uint32 type, Uint8 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event motionEvent(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
SDL_Event wheelEvent(int x, int y, float preciseY, Uint32 direction) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    e.wheel.preciseY = preciseY;
    e.wheel.direction = direction;
    return e;
}
SDL_Event windowEvent(Uint8 event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}
SDL_Event dropEvent(Uint32 type, const char* text) {
    SDL_Event e{};
    e.type = type;
    e.drop.file = SDL_strdup(text);  // SDL's to free, as a real drop's
    return e;
}
SDL_Event keyEvent(SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

struct TouchRoutingTest : UiFixture {
    std::vector<Event> log;
    RecordingController controller{ui, log};
    std::unique_ptr<Window> window;

    void SetUp() override {
        UiFixture::SetUp();
        View& root = *controller.view();
        root.addSubview(std::make_shared<Pad>(Rect{0, 0, 100, 100}, "plain", log));

        auto hidden = std::make_shared<Pad>(Rect{100, 0, 100, 100}, "hidden", log);
        hidden->setHidden(true);
        root.addSubview(hidden);

        // A widget under an image view: image views take no touches, nor do their children.
        auto picture = std::make_shared<ImageView>(Rect{200, 0, 100, 100});
        picture->addSubview(std::make_shared<Pad>(Rect{0, 0, 100, 100}, "underImage", log));
        root.addSubview(picture);

        // A parent scaled 2x around its centre (50, 150), with a widget in its top-left quarter.
        auto zoom = std::make_shared<View>(Rect{0, 100, 100, 100});
        zoom->setTransform(AffineTransform::scale(2, 2));
        zoom->addSubview(std::make_shared<Pad>(Rect{0, 0, 50, 50}, "zoomed", log));
        root.addSubview(zoom);

        // Content scrolled by 100: the second child shows at the container's left edge.
        auto scroller = std::make_shared<View>(Rect{0, 300, 200, 100});
        scroller->setBounds({100, 0, 200, 100});
        scroller->addSubview(std::make_shared<Pad>(Rect{100, 0, 100, 100}, "scrolled", log));
        root.addSubview(scroller);

        // Overlapping siblings: the later one is in front.
        root.addSubview(std::make_shared<Pad>(Rect{200, 300, 100, 100}, "back", log));
        root.addSubview(std::make_shared<Pad>(Rect{250, 300, 50, 100}, "front", log));

        window = openWindow();
        window->setRootViewController(&controller);
    }

    std::string ownerOf(Point p) {
        log.clear();
        window->injectTouch(TouchPhase::Began, p);
        window->injectTouch(TouchPhase::Ended, p);
        return log.empty() ? "nobody" : log.front().who;
    }
};

}  // namespace

TEST_F(TouchRoutingTest, TouchGoesToTheDeepestVisibleWidgetUnderIt) {
    const struct {
        Point at;
        const char* owner;
    } cases[] = {
        {{50, 50}, "plain"},
        {{150, 50}, "controller"},      // the widget there is hidden
        {{250, 50}, "controller"},      // inside an image view
        {{10, 60}, "zoomed"},           // scaled about (50, 150), it covers -50..50 x 50..150
        {{49, 149}, "zoomed"},
        {{60, 149}, "controller"},
        {{60, 160}, "controller"},      // outside the zoomed quarter
        {{50, 350}, "scrolled"},
        {{150, 350}, "controller"},     // the scrolled widget ends at the container's middle
        {{220, 350}, "back"},
        {{260, 350}, "front"},
        {{310, 470}, "controller"},
    };
    for (const auto& c : cases) EXPECT_EQ(ownerOf(c.at), c.owner) << "at " << c.at.x << ", " << c.at.y;
}

TEST_F(TouchRoutingTest, WidgetKeepsItsTouchForItsWholeLifeInItsOwnSpace) {
    window->injectTouch(TouchPhase::Began, {10, 110});
    window->injectTouch(TouchPhase::Moved, {300, 470});  // far outside it: still its touch
    window->injectTouch(TouchPhase::Ended, {60, 160});
    ASSERT_EQ(log.size(), 3u);
    for (const auto& e : log) EXPECT_EQ(e.who, "zoomed");
    // Root (10, 110) is 40 left of and above the parent's centre (50, 150): 20 in its unscaled space.
    EXPECT_NEAR(log[0].at.x, 30, 1e-4);
    EXPECT_NEAR(log[0].at.y, 30, 1e-4);
    EXPECT_NEAR(log[2].at.x, 55, 1e-4);  // outside the widget, still its touch
    EXPECT_NEAR(log[2].at.y, 55, 1e-4);
    EXPECT_EQ(log[1].phase, "moved");
}

TEST_F(TouchRoutingTest, ControllerGetsEveryPhaseInRootPointsEvenOverWidgets) {
    window->injectTouch(TouchPhase::Began, {150, 470});
    window->injectTouch(TouchPhase::Moved, {50, 50});  // over a widget, but the touch began elsewhere
    window->injectTouch(TouchPhase::Cancelled, {50, 50});
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].who, "controller");
    EXPECT_EQ(log[0].at, (Point{150, 470}));
    EXPECT_EQ(log[1].who, "controller");
    EXPECT_EQ(log[1].at, (Point{50, 50}));
    EXPECT_EQ(log[2].phase, "cancelled");
}

TEST_F(TouchRoutingTest, PointsPastTheCanvasEdgeArriveOnItsEdge) {
    window->injectTouch(TouchPhase::Began, {150, 470});
    window->injectTouch(TouchPhase::Moved, {-40, 900});  // dragged out of the window
    window->injectTouch(TouchPhase::Ended, {400, -5});
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].at, (Point{0, 480}));
    EXPECT_EQ(log[2].at, (Point{320, 0}));
}

TEST_F(TouchRoutingTest, LayersPassTouchesThroughOnlyWhileEmpty) {
    auto modal = std::make_shared<View>(Rect{0, 0, 320, 480});
    window->modalLayer().addSubview(modal);
    EXPECT_EQ(ownerOf({50, 50}), "nobody");  // a modal screen is up: nothing below gets it
    modal->addSubview(std::make_shared<Pad>(Rect{0, 0, 320, 50}, "modalButton", log));
    EXPECT_EQ(ownerOf({50, 20}), "modalButton");
    modal->setHidden(true);
    EXPECT_EQ(ownerOf({50, 50}), "plain");

    auto box = std::make_shared<Pad>(Rect{60, 200, 200, 100}, "alertBox", log);
    window->alertLayer().addSubview(box);
    EXPECT_EQ(ownerOf({100, 250}), "alertBox");
    EXPECT_EQ(ownerOf({50, 50}), "nobody");
    box->removeFromSuperview();
    EXPECT_EQ(ownerOf({50, 50}), "plain");
}

TEST_F(TouchRoutingTest, WidgetRemovedDuringItsTouchGetsNoMoreAndTheNextTouchIsFresh) {
    auto temporary = std::make_shared<Pad>(Rect{0, 420, 320, 60}, "temporary", log);
    controller.view()->addSubview(temporary);
    window->injectTouch(TouchPhase::Began, {10, 450});
    temporary->removeFromSuperview();
    temporary.reset();  // gone while its touch goes on
    window->injectTouch(TouchPhase::Moved, {20, 450});
    window->injectTouch(TouchPhase::Ended, {20, 450});
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(ownerOf({10, 450}), "controller");
}

// SDL's own events, as the window's wait takes them from SDL, in a window of
// scale 2: the mouse comes in window pixels, two to a point.
TEST_F(TouchRoutingTest, SdlEventsArriveInCanvasPointsAtTheWindowScale) {
    window = openWindow({true, 2});
    window->setRootViewController(&controller);
    std::vector<std::string> drops;
    window->setDropHandler([&](const std::string& path) { drops.push_back(path); });
    std::vector<char32_t> keys;
    window->setKeyHandler([&](char32_t key) { keys.push_back(key); });

    auto send = [&](SDL_Event e) { window->handleEvent(e); };
    // A touch on a widget, from press to release.
    send(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 40));
    send(motionEvent(60, 100));
    send(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 160));
    // The other buttons, and motion with no button down, are no touch.
    send(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 20, 40));
    send(motionEvent(30, 30));
    // A touch of the controller, cancelled where it last was when the focus goes.
    send(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 940));
    send(motionEvent(200, 600));
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    send(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 200, 600));  // that touch is over
    // The wheel, either way round, at the pointer.
    send(wheelEvent(40, 40, 1, SDL_MOUSEWHEEL_NORMAL));
    send(wheelEvent(40, 40, 1, SDL_MOUSEWHEEL_FLIPPED));
    send(wheelEvent(40, 40, 0, SDL_MOUSEWHEEL_NORMAL));  // sideways only
    EXPECT_EQ(lines(log), (std::vector<std::string>{
                              "plain began 10,20",
                              "plain moved 30,50",
                              "plain ended 50,80",
                              "controller began 150,470",
                              "controller moved 100,300",
                              "controller cancelled 100,300",
                              "plain wheel 20,20 1",
                              "plain wheel 20,20 -1",
                          }));

    // Files dropped are handed on; dropped text is not a file.
    send(dropEvent(SDL_DROPFILE, "/pictures/holiday.png"));
    send(dropEvent(SDL_DROPTEXT, "some text"));
    EXPECT_EQ(drops, std::vector<std::string>{"/pictures/holiday.png"});
    // A printable key once, not its repeats nor keys without a character.
    send(keyEvent(SDLK_p, 0));
    send(keyEvent(SDLK_p, 1));
    send(keyEvent(SDLK_F1, 0));
    EXPECT_EQ(keys, std::vector<char32_t>{U'p'});
}

struct Answers : AlertViewDelegate {
    std::vector<int> pressed;
    void alertViewClickedButtonAtIndex(AlertView&, int index) override { pressed.push_back(index); }
};

// The keyboard, as SDL delivers it and as the driver's `key` command presses it.
TEST_F(TouchRoutingTest, KeysGoWhereThePointerIsElseToTheScreenAndNeverBelowAnAlert) {
    std::vector<char32_t> handled;
    window->setKeyHandler([&](char32_t key) { handled.push_back(key); });
    auto send = [&](SDL_Event e) { window->handleEvent(e); };
    send(motionEvent(50, 50));  // over "plain", no button down
    send(keyEvent(SDLK_DOWN));
    send(keyEvent(SDLK_DOWN, 1));  // held down: the arrows repeat
    send(windowEvent(SDL_WINDOWEVENT_LEAVE));               // the pointer is off the window: the screen's first widget, front to back
    EXPECT_TRUE(window->injectKey("Up"));
    EXPECT_TRUE(window->injectKey("3"));
    send(keyEvent(SDLK_3, 1));  // a character key's repeats are not presses
    EXPECT_FALSE(window->injectKey("NoSuchKey"));
    EXPECT_EQ(lines(log), (std::vector<std::string>{"plain arrow Down 0,0", "plain arrow Down 0,0",
                                                    "front arrow Up 0,0", "controller key 3 0,0"}));

    // An alert up: Return and Escape answer it; nothing below hears a key,
    // but the program-wide handler does.
    log.clear();
    Answers answers;
    for (int i = 0; i < 2; ++i) {
        auto alert = std::make_shared<AlertView>(ui, "Rate", "", &answers, std::vector<std::string>{"No", "Yes", "Later"});
        alert->setKeyButtons(1, 2);
        alert->show();
        send(keyEvent(SDLK_LEFT));
        window->injectKey("4");
        send(keyEvent(i == 0 ? SDLK_RETURN : SDLK_ESCAPE));
    }
    EXPECT_EQ(answers.pressed, (std::vector<int>{1, 2}));
    EXPECT_TRUE(log.empty()) << lines(log).front();
    EXPECT_EQ(handled, (std::vector<char32_t>{U'3', U'4', U'4'}));
    // With no alert up, Escape quits.
    EXPECT_FALSE(loop.quitRequested());
    send(keyEvent(SDLK_ESCAPE));
    EXPECT_TRUE(loop.quitRequested());
}

// A window manager that gives the window another size: the canvas scales to
// fit it, whole or fractional, centred on black, nothing drawn past its
// edges, and the mouse comes back through the same scale and offset.
TEST_F(TouchRoutingTest, AWindowOfAnotherSizeShowsTheCanvasScaledToFitAndMapsTheMouseBack) {
    View& root = *controller.view();
    root.setBackgroundColor(Color::white());
    auto parked = std::make_shared<View>(Rect{0, 480, 320, 480});  // below the screen, as the night view waits
    parked->setBackgroundColor({0, 1, 0, 1});
    root.addSubview(parked);
    auto resize = [&](int w, int h) { window->handleEvent(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, w, h)); };
    auto press = [&](int x, int y) {
        window->handleEvent(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y));
        window->handleEvent(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y));
    };
    struct Case {
        int width, height;
        float scale;
        Point canvasAt;         // the canvas's top left corner in the window
        Point black[2], white;  // window pixels
    };
    const Case cases[] = {
        // Twice as tall: the whole scale 1, black above and below, where the parked view would show.
        {320, 960, 1, {0, 240}, {{160, 100}, {160, 900}}, {160, 600}},
        // Wider and a little taller: the scale 1.25, black at the sides.
        {640, 600, 1.25f, {120, 0}, {{60, 300}, {600, 590}}, {320, 590}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.width) + " x " + std::to_string(k.height));
        resize(k.width, k.height);
        EXPECT_FLOAT_EQ(window->pixelScale(), k.scale);
        Shot shot(shoot(*window, "fit"));
        ASSERT_TRUE(shot.ok());
        EXPECT_EQ(shot.width(), k.width);
        EXPECT_EQ(shot.height(), k.height);
        for (Point p : k.black) EXPECT_TRUE(pixelIs(shot, int(p.x), int(p.y), {0, 0, 0}));
        EXPECT_TRUE(pixelIs(shot, int(k.white.x), int(k.white.y), {255, 255, 255}));
        // The canvas's point (100, 200) is where the scale and the offset put it.
        log.clear();
        press(int(std::lround(k.canvasAt.x + 100 * k.scale)), int(std::lround(k.canvasAt.y + 200 * k.scale)));
        ASSERT_EQ(log.size(), 2u);
        EXPECT_NEAR(log[0].at.x, 100, 0.5f);
        EXPECT_NEAR(log[0].at.y, 200, 0.5f);
    }
}

