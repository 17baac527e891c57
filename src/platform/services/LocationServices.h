// Whether the system offers location services: the GeoClue service on the
// system bus. Asking the bus can take up to about a second, so the program
// asks on a thread of its own and hears the answer later on the main loop.
// A headless run gives a fixed answer instead and never reaches the host's
// bus, so that what it shows does not depend on the machine it runs on.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace zvp {

class RunLoop;

class LocationServices {
public:
    // fixedAnswer: the answer of every check, without asking the bus
    // (headless runs); none asks the system bus. The loop outlives this.
    explicit LocationServices(RunLoop& loop, std::optional<bool> fixedAnswer = std::nullopt);
    // Waits for a check under way (at most about a second).
    ~LocationServices();
    LocationServices(const LocationServices&) = delete;
    LocationServices& operator=(const LocationServices&) = delete;

    // Main thread. Asks whether location services are enabled; answer runs
    // on the loop's thread, never inside this call, as long as the returned
    // ticket is kept: once it is dropped the answer is not delivered. A check
    // made while another is under way waits for that one to end first.
    [[nodiscard]] std::shared_ptr<void> checkEnabled(std::function<void(bool enabled)> answer);

private:
    RunLoop& loop_;
    std::optional<bool> fixedAnswer_;
    std::thread check_;  // the bus check under way, if any; posts its answer to the loop
};

// Asks the system bus now: true when org.freedesktop.GeoClue2 is running or
// activatable and, when running, does not report its accuracy as "none"
// (location switched off). False without a system bus. Blocks for at most
// about a second; any thread.
bool locationServicesEnabled();

}  // namespace zvp
