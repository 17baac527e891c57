// Times `zelvora-pro --status` from start to exit, as a shell would run it,
// on three batteries: UPower's DisplayDevice served on a private message bus
// (the program asks it as it would ask the system bus), a power-supply folder
// of its own, and this machine's battery as --battery auto finds it (a run
// that ends with "no battery" is timed all the same). Beside the UPower
// case, `upower -i` of the same device where upower is installed, and the
// program's time as a ratio of it. Prints the median and the 90th
// percentile of each.
//
//   zvp_bench_status --program PATH [--runs N]
#include "FakeUPower.h"
#include "unit/device/FakeSystemBus.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Run {
    double ms = -1;  // from start to exit; negative when the program could not start
    int status = -1;
};

Run runOnce(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return {};
    // A run whose output would land among the figures is no run.
    int spawned = 0;
    for (const int step : {posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0),
                           posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0)})
        if (spawned == 0) spawned = step;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    if (spawned == 0) spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {};
    int status = 0;
    waitpid(pid, &status, 0);
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
            WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// The median, or none when the command could not start.
std::optional<double> measure(const char* name, const std::vector<std::string>& args, int runs) {
    std::vector<double> ms;
    int status = runOnce(args).status;  // a warm cache, as a second run from the shell has
    for (int i = 0; i < runs; ++i) {
        const Run run = runOnce(args);
        if (run.ms < 0) {
            std::printf("%-22s cannot start %s\n", name, args[0].c_str());
            return std::nullopt;
        }
        ms.push_back(run.ms);
        status = run.status;
    }
    std::sort(ms.begin(), ms.end());
    // A run that found no battery (exit status 1) is timed all the same, and said.
    std::printf("%-22s median %.1f ms, 90th percentile %.1f ms over %d runs%s\n", name, ms[ms.size() / 2],
                ms[ms.size() * 9 / 10], runs, status == 0 ? "" : (", exit status " + std::to_string(status)).c_str());
    return ms[ms.size() / 2];
}

// Whether a program of that name is on the PATH.
bool onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "";
    for (size_t start = 0; start < folders.size();) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        std::error_code ec;
        if (end > start && fs::is_regular_file(fs::path(folders.substr(start, end - start)) / name, ec)) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::string program;
    int runs = 21;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--program" && i + 1 < argc) program = argv[++i];
        if (arg == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    }
    if (program.empty()) {
        std::fprintf(stderr, "usage: zvp_bench_status --program PATH [--runs N]\n");
        return 2;
    }
    char pattern[] = "/tmp/zvp-bench-status-XXXXXX";
    const fs::path scratch = mkdtemp(pattern);
    const std::string home = (scratch / "home").string();
    const fs::path battery = scratch / "power_supply" / "BAT0";
    fs::create_directories(battery);
    std::ofstream(battery / "type") << "Battery\n";
    std::ofstream(battery / "capacity") << "57\n";
    std::ofstream(battery / "status") << "Discharging\n";
    // A home with the settings a start writes, as a user's home has.
    const std::string quit = (scratch / "quit").string();
    std::ofstream(quit) << "quit\n";
    runOnce({program, "--headless", "--home", home, "--script", quit});

    measure("this machine (auto)", {program, "--status", "--home", home}, runs);
    measure("battery folder", {program, "--status", "--json", "--home", home, "--battery",
                               "sysfs:" + (scratch / "power_supply").string()},
            runs);
    {
        zvp::testing::FakeSystemBus bus;
        zvp::bench::FakeUPower upower;
        bool served = false;
        if (bus.ok()) bus.call([&](sd_bus* b) { served = zvp::bench::serveFakeUPower(b, upower); });
        if (served) {
            const std::optional<double> ours =
                measure("UPower", {program, "--status", "--home", home, "--battery", "upower"}, runs);
            if (!onPath("upower")) {
                std::printf("%-22s not installed (Debian package upower)\n", "upower -i");
            } else if (const std::optional<double> theirs =
                           measure("upower -i", {"upower", "-i", zvp::bench::kUPowerDisplayDevicePath}, runs);
                       ours && theirs && *theirs > 0) {
                std::printf("%-22s x%.2f of upower -i of the same device\n", "UPower", *ours / *theirs);
            }
        } else {
            std::printf("%-22s no dbus-daemon to serve it\n", "UPower");
        }
    }
    fs::remove_all(scratch);
    return 0;
}
