// Opens the window with a scene like the main screen's (a skin image, a
// percentage label, a strip at the bottom) and idles in the run loop until
// Escape or the window closes. With --animate a fade loop runs the whole
// time, like the charging glow, to measure the cost of animation frames.
//
//   zvp_bench_window [--resources DIR] [--animate] [--scale F]
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/UiContext.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace zvp;

namespace {

struct BenchController : ViewController {
    using ViewController::ViewController;
    std::shared_ptr<ImageView> skin;

    void loadView() override {
        ViewController::loadView();
        skin = std::make_shared<ImageView>(Rect{20, 20, 272, 143});
        skin->setImageNamed("neon_green_skin.png");
        view()->addSubview(skin);
        auto level = std::make_shared<Label>(Rect{0, 200, 320, 60});
        level->setText("87%");
        level->setFont("Arial-BoldMT", 48);
        level->setTextColor(Color::white());
        level->setAlignment(TextAlignment::Center);
        view()->addSubview(level);
        auto strip = std::make_shared<View>(Rect{0, 432, 320, 48});
        strip->setBackgroundColor(Color::gray());
        view()->addSubview(strip);
    }
};

void fade(Animator& animator, View& view, float to) {
    animator.beginAnimations(to > 0.5f ? "BatteryFadeIn" : "BatteryFadeOut", 0.8);
    animator.setCompletion([&animator, &view, to](const std::string&, bool finished) {
        if (finished) fade(animator, view, 1 - to);
    });
    view.setAlpha(to);
    animator.commitAnimations();
}

}  // namespace

int main(int argc, char** argv) {
    std::string resources = "resources";
    bool animate = false;
    float scale = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--resources" && i + 1 < argc) {
            resources = argv[++i];
        } else if (arg == "--scale" && i + 1 < argc) {
            scale = std::strtof(argv[++i], nullptr);
        } else if (arg == "--animate") {
            animate = true;
        } else {
            std::fprintf(stderr, "usage: zvp_bench_window [--resources DIR] [--animate] [--scale F]\n");
            return 2;
        }
    }
    RealClock clock;
    RunLoop loop(clock);
    UiContext ui(loop, resources);
    Window window(ui, {false, scale});
    std::string error;
    if (!window.open(&error)) {
        std::fprintf(stderr, "zvp_bench_window: %s\n", error.c_str());
        return 1;
    }
    BenchController controller(ui);
    window.setRootViewController(&controller);
    window.makeKeyAndVisible();
    if (animate) fade(ui.animator, *controller.skin, 0);
    loop.run();
    return 0;
}
