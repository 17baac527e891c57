// Times the one screen refresh, loadScreen, with the program's own
// controller and views on a virtual clock and no window: the rebuilt rows,
// the wheel's reload and the battery picture, as every battery notification
// runs them (icon mode), for three profiles: the phone with the longest
// activity list (26 wheel rows), the tablet, and this computer, whose rows
// are worked out from what its battery measures. Prints the median and the
// 90th percentile of many refreshes for each. Then the opening of the
// history panel over a week of samples: the samples read from the store,
// the views set, the graph's columns worked out and drawn (into a canvas
// that only counts what it is asked to draw, as the renderer's measuring
// pass does before every frame).
//
//   zvp_bench_refresh [--resources DIR] [--runs N]
#include "HeadlessSetup.h"

#include "app/Program.h"
#include "app/ZelvoraProViewController.h"
#include "platform/device/ScriptBatterySource.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LevelGraphView.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace zvp;
namespace fs = std::filesystem;

namespace {

struct Profile {
    const char* name;
    DeviceInfo device;
    BatterySample battery;
};

// A laptop's battery as its source reads it: 50 Wh at 31 Wh, drawing 9.5 W.
BatterySample laptopBattery() {
    BatterySample sample{{0.62f, BatteryState::Unplugged}, {}, {}};
    sample.measurement.energyFullWh = 50;
    sample.measurement.energyFullDesignWh = 60;
    sample.measurement.energyNowWh = 31;
    sample.measurement.rateW = 9.5;
    sample.measurement.cycleCount = 312;
    sample.measurement.levelPercent = 62;
    return sample;
}

// Counts the primitives a view draws, at the pixel density of a 2x window.
class CountingCanvas final : public Canvas {
public:
    size_t primitives = 0;
    float pixelsPerPoint() const override { return 2; }
    void fillRect(Rect, Color) override { ++primitives; }
    void fillRoundedRect(Rect, float, Color) override { ++primitives; }
    void strokeRect(Rect, Color, float) override { ++primitives; }
    void fillGradient(Rect, Color, Color) override { ++primitives; }
    void drawImage(const ImageSource&, Rect) override { ++primitives; }
    void drawText(const std::string&, Rect, const std::string&, float, Color, TextAlignment, TextOrigin) override {
        ++primitives;
    }
};

std::string median(std::vector<double> micros) {
    std::sort(micros.begin(), micros.end());
    char text[96];
    std::snprintf(text, sizeof text, "median %.3f ms, 90th percentile %.3f ms", micros[micros.size() / 2] / 1000,
                  micros[micros.size() * 9 / 10] / 1000);
    return text;
}

void measure(const Profile& profile, const std::string& resources, int runs, bool historyPanel) {
    char pattern[] = "/tmp/zvp-bench-refresh-XXXXXX";
    const fs::path home = mkdtemp(pattern);
    {
        AppPaths paths = AppPaths::resolve(home, fs::path(resources));
        paths.createFolders();
        ProgramSetup setup = bench::headlessSetup(home);
        auto battery = std::make_unique<ScriptBatterySource>();
        battery->setSample(profile.battery);
        setup.battery = std::move(battery);
        setup.device = profile.device;
        std::unique_ptr<UserDefaults> store = UserDefaults::open(paths.storeFile);
        Program program(paths, Config{}, std::move(store), std::move(setup));
        RunLoop& loop = program.loop();
        ZelvoraProViewController controller(program.services().services());
        controller.init();
        controller.view();
        loop.runPending();
        const int rows = controller.pickerView->numberOfRowsInComponent(0);

        std::vector<double> micros;
        micros.reserve(size_t(runs));
        for (int i = 0; i < runs; ++i) {
            const auto start = std::chrono::steady_clock::now();
            controller.loadScreen();
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            loop.advanceBy(0.01);  // the animations it started go on as they would
        }
        std::printf("loadScreen %d rows (%s): %s over %d refreshes\n", rows, profile.name, median(micros).c_str(),
                    runs);

        if (historyPanel) {
            // A week of samples, one every two minutes, written as a week's run leaves them.
            const double now = program.clock().wallSeconds();
            for (double t = now - 7 * 86400; t <= now; t += 120)
                controller.batteryHistory.addSample({t, float(50 + 40 * std::sin(t / 20000)), t < now - 86400 ? 1 : 2});
            controller.flushHistorySamples();
            micros.clear();
            size_t drawn = 0;
            for (int i = 0; i < runs; ++i) {
                CountingCanvas canvas;
                const auto start = std::chrono::steady_clock::now();
                controller.showBatteryHistory();
                controller.batteryHistoryLevelGraphView->drawContent(canvas);
                micros.push_back(
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
                drawn = canvas.primitives;
                controller.dismissBatteryHistory();
            }
            std::printf("history panel (%zu samples, %zu primitives at 2x): %s over %d openings\n",
                        controller.batteryHistoryLevelGraphView->sampleCount(), drawn, median(micros).c_str(), runs);
        }
    }
    fs::remove_all(home);
}

}  // namespace

int main(int argc, char** argv) {
    std::string resources = "resources";
    int runs = 400;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--resources" && i + 1 < argc) resources = argv[++i];
        if (arg == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    }
    const BatterySample phoneBattery{{0.62f, BatteryState::Unplugged}, {}, {}};
    const Profile profiles[] = {
        {"phone 3GS", {"iPhone", "4.2", "iPhone2,1", "bench", "", true}, phoneBattery},
        {"tablet", {"iPad", "4.2", "iPad2,1", "bench", "", true}, phoneBattery},
        {"this computer", {"iPad", "12", "iPad2,1", "bench", "Lenovo ThinkPad X1 Carbon Gen 9", false}, laptopBattery()},
    };
    for (const Profile& profile : profiles) measure(profile, resources, runs, &profile == &profiles[2]);
    return 0;
}
