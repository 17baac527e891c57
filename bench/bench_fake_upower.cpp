// Serves the benchmarks' fake UPower (FakeUPower.h) on a private system bus
// until SIGTERM or SIGINT, for the battery tools bench/run.sh measures beside
// the program: UPower's own fake needs root, and this machine may have no
// battery. Prints "DBUS_SYSTEM_BUS_ADDRESS=ADDRESS" once it serves (the
// tools find the bus there), or a reason on standard error and exits 1.
//
//   zvp_bench_fake_upower
#include "FakeUPower.h"
#include "unit/device/FakeSystemBus.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

// SIGTERM and SIGINT end the serving: any thread may take them, and the
// handler only wakes main, which then takes the bus down in order.
int quitPipe[2] = {-1, -1};
void onQuit(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(quitPipe[1], &byte, 1);
}

}  // namespace

int main() {
    if (pipe(quitPipe) != 0) return 1;
    struct sigaction action {};
    action.sa_handler = onQuit;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    zvp::bench::FakeUPower upower;
    zvp::testing::FakeSystemBus bus;
    if (!bus.ok()) {
        std::fprintf(stderr, "zvp_bench_fake_upower: no private bus (is dbus-daemon installed?)\n");
        return 1;
    }
    bool served = false;
    bus.call([&](sd_bus* b) { served = zvp::bench::serveFakeUPower(b, upower); });
    if (!served) {
        std::fprintf(stderr, "zvp_bench_fake_upower: the private bus refused UPower's objects\n");
        return 1;
    }
    std::printf("DBUS_SYSTEM_BUS_ADDRESS=%s\n", std::getenv("DBUS_SYSTEM_BUS_ADDRESS"));
    std::fflush(stdout);
    char byte = 0;
    while (read(quitPipe[0], &byte, 1) < 0) {
    }
    return 0;
}
