// The application delegate: owns the window and the one controller, both for
// the life of the process, and runs the launch sequence, which also starts
// the two launch reports and the advertising network's connect client.
#pragma once

#include "app/AppServices.h"
#include "app/LaunchReports.h"
#include "app/PromotionSettings.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zvp {

class AdNetworkClient;
class Window;
class ZelvoraProViewController;

class ZelvoraProAppDelegate {
public:
    // makeWindow creates the (not yet open) window when the launch needs it.
    ZelvoraProAppDelegate(AppServices& services, std::function<std::unique_ptr<Window>()> makeWindow);
    // Aborts a report request under way and joins the report threads first.
    ~ZelvoraProAppDelegate();

    // Whether the window comes up at launch, or the program starts with it
    // closed (in the background, --background).
    enum class WindowAtLaunch { Shown, Hidden };

    // The launch sequence; false (with a line in the console log) when the
    // window could not be opened. Hidden, the window's views are made but
    // the window is not opened.
    bool applicationDidFinishLaunching(WindowAtLaunch atLaunch = WindowAtLaunch::Shown);

    Window* window() const { return window_.get(); }
    void setWindow(std::unique_ptr<Window> window);
    ZelvoraProViewController* viewController() const { return viewController_.get(); }
    void setViewController(std::unique_ptr<ZelvoraProViewController> controller);

    // --- Launch reports (ZelvoraProAppDelegate+reports.cpp) ---
    // Each runs on a report thread of its own and blocks there for the reply.
    // They read only the fields under "Read by the report threads", which
    // the constructor sets and nothing changes afterwards, and their marker.
    void reportAppInstalledToAppReedem();
    void reportAppOpenToAdMob();
    // MD5 of the device identifier, 32 upper-case hexadecimal digits; none
    // without a device identifier.
    std::optional<std::string> hashedISU() const;
    // MD5 of the device identifier followed by the install report's secret.
    std::string hashedUUIDandAppSecret() const;

private:
    void startLaunchReports();
    // What the report traces must never show: the install secret and the digest that proves it.
    std::vector<std::string> reportSecrets() const;

    AppServices& services_;
    std::function<std::unique_ptr<Window>()> makeWindow_;

    // Read by the report threads (set by the constructor, then constant)
    const PromotionSettings promotion_;
    const std::string deviceIdentifier_;  // the app-specific id; empty when the machine has none

    // Destroyed in this order at process end: the reports and the connect
    // client (aborted and joined), the controller, then the window.
    std::unique_ptr<Window> window_;
    std::unique_ptr<ZelvoraProViewController> viewController_;
    std::unique_ptr<AdNetworkClient> adNetwork_;  // only when the network is configured
    LaunchReports reports_;
};

}  // namespace zvp
