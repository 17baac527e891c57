// Counts the disk flushes (fdatasync, which SQLite makes at every durable
// commit) of an hour of a steady charge: the whole program, headless on a
// virtual clock, on the default device (the tablet class, a tenth of a
// percent every 21 s), with a battery reading at each whole percent as
// UPower gives them. A normal charge from half full, and a full-cycle one
// from 30 %.
//
//   zvp_bench_disk [--resources DIR]
#include "HeadlessSetup.h"
#include "unit/DataSyncCount.h"

#include "app/Program.h"
#include "app/ZelvoraProViewController.h"
#include "platform/device/ScriptBatterySource.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/UiContext.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace zvp;
using zvp::testing::dataSyncs;
namespace fs = std::filesystem;

namespace {

constexpr double kHour = 3600;
constexpr double kSecondsPerPercent = 210;  // the tablet class: 5 % in 1050 s

// Flushes in an hour of charging from `level`.
int flushesInAnHourOfCharge(const fs::path& resources, float level) {
    char pattern[] = "/tmp/zvp-bench-disk-XXXXXX";
    const fs::path home = mkdtemp(pattern);
    int flushes = -1;
    {
        AppPaths paths = AppPaths::resolve(home, resources);
        paths.createFolders();
        auto source = std::make_unique<ScriptBatterySource>(BatteryReading{level, BatteryState::Unplugged});
        ScriptBatterySource& battery = *source;
        ProgramSetup setup = bench::headlessSetup(home);
        setup.battery = std::move(source);
        setup.device = {"iPad", "4.2", "iPad2,1", "bench"};
        Program program(paths, Config{}, UserDefaults::open(paths.storeFile), std::move(setup));
        if (!program.launch()) return -1;
        RunLoop& loop = program.loop();
        auto answerAlerts = [&] {
            while (auto alert = program.services().ui().alerts.front()) {
                alert->pressButton(0);
                loop.runPending();
            }
        };
        loop.advanceBy(3);
        answerAlerts();
        battery.set({level, BatteryState::Charging});
        loop.runPending();
        loop.advanceBy(3);
        answerAlerts();
        const int before = dataSyncs;
        for (double t = 0; t < kHour; t += kSecondsPerPercent) {
            loop.advanceBy(kSecondsPerPercent);
            level = std::min(level + 0.01f, 0.94f);
            battery.set({level, BatteryState::Charging});
            loop.runPending();
        }
        flushes = dataSyncs - before;
    }
    fs::remove_all(home);
    return flushes;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path resources = "resources";
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--resources" && i + 1 < argc) resources = argv[++i];
    for (const auto& [what, level] : {std::pair{"a normal charge from 50 %", 0.50f}, {"a full cycle from 30 %", 0.30f}}) {
        const int flushes = flushesInAnHourOfCharge(resources, level);
        if (flushes < 0) {
            std::fprintf(stderr, "zvp_bench_disk: the program did not start\n");
            return 1;
        }
        std::printf("fdatasync per 5 minutes of %s: %.2f (%d in an hour)\n", what, flushes / (kHour / 300), flushes);
    }
    return 0;
}
