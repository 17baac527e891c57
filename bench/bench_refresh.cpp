// Times the one screen refresh, loadScreen, on the device with the longest
// activity list (26 wheel rows, icon mode), with the program's own controller
// and views on a virtual clock and no window: the rebuilt rows, the wheel's
// reload and the battery picture, as every battery notification runs them.
// Prints the median and the 90th percentile of many refreshes.
//
//   zvp_bench_refresh [--resources DIR] [--runs N]
#include "app/Program.h"
#include "app/ZelvoraProViewController.h"
#include "platform/device/ScriptBatterySource.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace zvp;
namespace fs = std::filesystem;

int main(int argc, char** argv) {
    std::string resources = "resources";
    int runs = 400;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--resources" && i + 1 < argc) resources = argv[++i];
        if (arg == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    }
    char pattern[] = "/tmp/zvp-bench-refresh-XXXXXX";
    const fs::path home = mkdtemp(pattern);
    {
        AppPaths paths = AppPaths::resolve(home, fs::path(resources));
        paths.createFolders();
        ProgramSetup setup;
        setup.headless = true;
        setup.startTime = 1'766'000'000.0;
        setup.battery = std::make_unique<ScriptBatterySource>(BatteryReading{0.62f, BatteryState::Unplugged});
        setup.device = {"iPhone", "4.2", "iPhone2,1", "bench"};
        setup.services.seed = 1;
        setup.services.musicFolder = home / "Music";
        setup.services.picturesFolder = home / "Pictures";
        setup.services.networkUp = false;
        setup.services.mail = MailHandoff::HandOff::None;
        setup.services.asoundFolder = "/nonexistent";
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
        std::sort(micros.begin(), micros.end());
        std::printf("loadScreen %d rows: median %.3f ms, 90th percentile %.3f ms over %d refreshes\n", rows,
                    micros[micros.size() / 2] / 1000, micros[micros.size() * 9 / 10] / 1000, runs);
    }
    fs::remove_all(home);
    return 0;
}
