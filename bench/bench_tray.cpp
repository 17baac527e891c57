// The program in the tray: started in a real window with a tray of its own
// on a private session bus (a watcher that takes the icon), then hidden and
// shown again the way a panel does it, by activating the icon. For each case
// (unplugged at a laptop's pace, and charging with the charge tracked) it
// prints the resident memory with the window shown, then with the window
// hidden the CPU time a minute, the wake-ups a second, the memory and the
// threads, and the time from the click that shows the window again to its
// first frame. First, the median time to redraw the icon (its three sizes).
//
//   zvp_bench_tray --program PATH [--seconds N]
#include "platform/images/TrayIconArt.h"
#include "platform/services/StatusNotifierItem.h"
#include "unit/services/FakeTrayWatcher.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Start-up's sound and the first screen's work are over by then, as in bench/run.sh.
constexpr auto kSettle = 6s;

struct Counts {
    double cpuNs = 0;
    double wakeups = 0;
};

// CPU time and voluntary context switches of every thread of the process.
Counts countsOf(pid_t pid) {
    Counts c;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        double ns = 0;
        std::ifstream(task.path() / "schedstat") >> ns;
        c.cpuNs += ns;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) c.wakeups += std::stod(line.substr(24));
    }
    return c;
}

// A field of /proc/PID/status in its own unit (kB for VmRSS).
double statusField(pid_t pid, const std::string& name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(name + ":", 0) == 0) return std::stod(line.substr(name.size() + 1));
    return -1;
}

// The wall times (seconds) of the program's "first frame at" lines so far.
std::vector<double> firstFrames(const fs::path& log) {
    std::vector<double> times;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("first frame at ", 0) == 0) times.push_back(std::stod(line.substr(15)));
    return times;
}

template <typename Done>
bool await(Done done, std::chrono::seconds guard = 30s) {
    const auto giveUp = std::chrono::steady_clock::now() + guard;
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

double wallNow() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

pid_t start(std::vector<std::string> args, const fs::path& log, const std::string& sessionBus) {
    std::vector<std::string> env = {"ZVP_REPORT_FIRST_FRAME=1", "DBUS_SESSION_BUS_ADDRESS=" + sessionBus};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DBUS_SESSION_BUS_ADDRESS=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    for (std::string& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

// A click on the icon, as the panel sends it.
bool activate(zvp::testing::FakeSystemBus& bus, pid_t pid) {
    const std::string item = "org.kde.StatusNotifierItem-" + std::to_string(pid) + "-1";
    bool ok = false;
    bus.call([&](sd_bus* b) {
        ok = sd_bus_call_method(b, item.c_str(), "/StatusNotifierItem", "org.kde.StatusNotifierItem", "Activate",
                                nullptr, nullptr, "ii", 0, 0) >= 0;
    });
    return ok;
}

void measureCase(const char* name, std::vector<std::string> args, const fs::path& scratch, int seconds) {
    zvp::testing::FakeSystemBus bus;
    zvp::testing::FakeTrayWatcher watcher(bus);
    const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    if (!bus.ok() || !address || !watcher.arrive()) {
        std::printf("%-16s no dbus-daemon to serve a tray\n", name);
        return;
    }
    const fs::path log = scratch / (std::string(name) + ".log");
    const pid_t pid = start(std::move(args), log, address);
    auto fail = [&](const char* what) {
        std::printf("%-16s %s (see %s)\n", name, what, log.c_str());
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    };
    if (pid < 0) return fail("cannot start the program");
    if (!await([&] { return firstFrames(log).size() == 1 && watcher.registrations() > 0; }))
        return fail("no window or no tray icon came");
    std::this_thread::sleep_for(kSettle);
    const double shownMb = statusField(pid, "VmRSS") / 1024;
    const double shownAnonMb = statusField(pid, "RssAnon") / 1024;

    if (!activate(bus, pid)) return fail("the icon did not take the click");
    std::this_thread::sleep_for(kSettle);
    const Counts before = countsOf(pid);
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const Counts after = countsOf(pid);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double hiddenMb = statusField(pid, "VmRSS") / 1024;
    const double hiddenAnonMb = statusField(pid, "RssAnon") / 1024;
    const int threads = int(statusField(pid, "Threads"));

    const double clicked = wallNow();
    if (!activate(bus, pid) || !await([&] { return firstFrames(log).size() == 2; }))
        return fail("the window did not come back");
    const double showMs = (firstFrames(log)[1] - clicked) * 1000;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    // Resident memory in all, and the part of it that is the program's own
    // (anonymous: heap, surfaces, caches) rather than pages of its libraries.
    std::printf("%-16s shown %.1f MB (%.1f MB own); hidden %.1f ms CPU/min, %.2f wake-ups/s, %.1f MB (%.1f MB own), "
                "%d threads; shown again: first frame %.1f ms\n",
                name, shownMb, shownAnonMb, (after.cpuNs - before.cpuNs) / 1e6 / elapsed * 60,
                (after.wakeups - before.wakeups) / elapsed, hiddenMb, hiddenAnonMb, threads, showMs);
}

// The icon of one reading at its three sizes, as the program hands it to the tray.
void timeIconRedraw() {
    std::vector<double> micros;
    for (int i = 0; i < 1000; ++i) {
        const zvp::TrayIconLook look{i % 101, i % 2 ? zvp::TrayIconLook::Charge::Charging : zvp::TrayIconLook::Charge::Unplugged,
                                     i % 3 == 0};
        const auto start = std::chrono::steady_clock::now();
        std::vector<zvp::TrayPixmap> pixmaps;
        for (int size : {22, 32, 48}) {
            const zvp::Pixmap p = zvp::drawTrayIcon(look, size);
            pixmaps.push_back(zvp::trayPixmapFromRgba(p.width, p.height, p.rgba));
        }
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    std::printf("icon redraw      median %.3f ms, 90th percentile %.3f ms (22, 32 and 48 px)\n",
                micros[micros.size() / 2] / 1000, micros[micros.size() * 9 / 10] / 1000);
}

}  // namespace

int main(int argc, char** argv) {
    std::string program;
    int seconds = 20;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--program" && i + 1 < argc) program = argv[++i];
        if (arg == "--seconds" && i + 1 < argc) seconds = std::max(1, std::atoi(argv[++i]));
    }
    if (program.empty()) {
        std::fprintf(stderr, "usage: zvp_bench_tray --program PATH [--seconds N]\n");
        return 2;
    }
    timeIconRedraw();
    if (!std::getenv("DISPLAY")) {
        std::printf("no display: the window cases need one\n");
        return 0;
    }
    char pattern[] = "/tmp/zvp-bench-tray-XXXXXX";
    const fs::path scratch = mkdtemp(pattern);
    for (const char* home : {"unplugged", "charging"}) {
        const std::string quit = (scratch / "quit").string();
        std::ofstream(quit) << "quit\n";
        std::system(("'" + program + "' --headless --home '" + (scratch / home).string() + "' --script '" + quit +
                     "' >/dev/null 2>&1")
                        .c_str());
    }
    measureCase("hidden unplugged",
                {program, "--battery", "sim", "--sim-level", "0.6", "--sim-speed", "0.3", "--scale", "1", "--home",
                 (scratch / "unplugged").string()},
                scratch, seconds);
    measureCase("hidden charging",
                {program, "--battery", "sim", "--sim-plugged", "--sim-level", "0.5", "--scale", "1", "--home",
                 (scratch / "charging").string()},
                scratch, seconds);
    fs::remove_all(scratch);
    return 0;
}
