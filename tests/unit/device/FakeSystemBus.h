// A private message bus standing in for the system bus: a dbus-daemon child
// process, DBUS_SYSTEM_BUS_ADDRESS pointing at it, and a service connection
// on a thread of its own where a test (or a benchmark) registers fake services.
#pragma once

#include "LoopWaits.h"  // runLoopUntil, for the answers of the fake services

#include "platform/foundation/RunLoop.h"

#include <systemd/sd-bus.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace zvp::testing {

class FakeSystemBus {
public:
    // activatable: names the bus lists as startable (their start would fail).
    explicit FakeSystemBus(const std::vector<std::string>& activatable = {}) {
        std::string pattern = (std::filesystem::temp_directory_path() / "fakebus.XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        folder_ = pattern;
        std::filesystem::create_directory(folder_ / "services");
        for (const std::string& name : activatable)
            std::ofstream(folder_ / "services" / (name + ".service"))
                << "[D-BUS Service]\nName=" << name << "\nExec=/bin/false\n";
        // A socket of a fixed path, so that a restarted daemon has the same
        // address (without the daemon's id, which changes with it).
        const std::string socket = (folder_ / "bus").string();
        std::ofstream(folder_ / "bus.conf")
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:path="
            << socket << "</listen><auth>EXTERNAL</auth><servicedir>"
            << (folder_ / "services").string()
            << "</servicedir><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy></busconfig>\n";
        if (!startDaemon()) return;
        setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + socket).c_str(), 1);
        startService();
    }

    ~FakeSystemBus() {
        stopService();
        unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        stopDaemon();
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }

    // The bus goes down and comes up again at the same address, as when the
    // system's bus restarts: every connection to it is lost, and the services
    // the test registered are gone.
    bool restart() {
        stopService();
        stopDaemon();
        if (!startDaemon()) return false;
        startService();
        return ok();
    }

    bool ok() const { return service_.joinable(); }

    // Runs work on the service thread with its connection and waits for it.
    void call(std::function<void(sd_bus*)> work) {
        std::unique_lock lock(mutex_);
        work_ = std::move(work);
        cv_.wait(lock, [this] { return !work_; });
    }

private:
    // Starts dbus-daemon and waits until it listens (it prints its address then).
    bool startDaemon() {
        std::string configArg = "--config-file=" + (folder_ / "bus.conf").string();
        int out[2];
        if (pipe(out) < 0) return false;
        posix_spawn_file_actions_t actions;
        int spawned = posix_spawn_file_actions_init(&actions);
        if (spawned != 0) {
            close(out[0]);
            close(out[1]);
            return false;
        }
        for (const int step : {posix_spawn_file_actions_adddup2(&actions, out[1], 1),
                               posix_spawn_file_actions_addclose(&actions, out[0]),
                               // The daemon complains about its fd limit when not allowed to raise it.
                               posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0)})
            if (spawned == 0) spawned = step;
        char program[] = "dbus-daemon";
        char* config = configArg.data();
        char nofork[] = "--nofork";
        char print[] = "--print-address=1";
        char* argv[] = {program, config, nofork, print, nullptr};
        if (spawned == 0) spawned = posix_spawnp(&daemon_, program, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) {
            daemon_ = -1;
            close(out[0]);
            return false;
        }
        std::string address;
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n') address += c;
        close(out[0]);
        return !address.empty();
    }

    void stopDaemon() {
        if (daemon_ > 0) {
            kill(daemon_, SIGTERM);
            waitpid(daemon_, nullptr, 0);
        }
        daemon_ = -1;
    }

    void startService() {
        sd_bus* bus = nullptr;
        if (sd_bus_open_system(&bus) < 0) return;
        bus_ = bus;
        stopping_ = false;
        service_ = std::thread([this] { serve(); });
    }

    void stopService() {
        if (service_.joinable()) {
            call([this](sd_bus*) { stopping_ = true; });
            service_.join();
        }
        if (bus_) sd_bus_flush_close_unref(bus_);
        bus_ = nullptr;
    }

    void serve() {
        while (!stopping_) {
            while (sd_bus_process(bus_, nullptr) > 0) {
            }
            sd_bus_wait(bus_, 10'000);
            std::lock_guard lock(mutex_);
            if (work_) {
                work_(bus_);
                work_ = nullptr;
                cv_.notify_all();
            }
        }
    }

    std::filesystem::path folder_;  // config, services and socket
    pid_t daemon_ = -1;
    sd_bus* bus_ = nullptr;
    std::thread service_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::function<void(sd_bus*)> work_;  // guarded by mutex_
    bool stopping_ = false;              // service thread only while it runs
};

}  // namespace zvp::testing
