#include "app/ZelvoraProAppDelegate.h"

#include "app/SimulatedBattery.h"
#include "app/ZelvoraProViewController.h"
#include "platform/device/Device.h"
#include "platform/foundation/Log.h"
#include "platform/services/AdNetworkClient.h"
#include "platform/ui/Window.h"

namespace zvp {

ZelvoraProAppDelegate::ZelvoraProAppDelegate(AppServices& services,
                                             std::function<std::unique_ptr<Window>()> makeWindow)
    : services_(services),
      makeWindow_(std::move(makeWindow)),
      promotion_(services.promotion),
      deviceIdentifier_(services.device.uniqueIdentifier()),
      reports_(services.paths.documents, reportSecrets()) {}

ZelvoraProAppDelegate::~ZelvoraProAppDelegate() {
    reports_.stop();
    adNetwork_.reset();
    viewController_.reset();
    window_.reset();
}

void ZelvoraProAppDelegate::setWindow(std::unique_ptr<Window> window) { window_ = std::move(window); }

void ZelvoraProAppDelegate::setViewController(std::unique_ptr<ZelvoraProViewController> controller) {
    viewController_ = std::move(controller);
}

bool ZelvoraProAppDelegate::applicationDidFinishLaunching(WindowAtLaunch atLaunch) {
    // The window with the bounds of the main screen. It opens first so that
    // alerts the controller shows during start-up have a place to appear,
    // and before any thread starts (the rule of the environment, ProgramModule.cpp).
    // Started hidden it stays closed: the alerts wait for it.
    std::unique_ptr<Window> window = makeWindow_();
    std::string error;
    if (atLaunch == WindowAtLaunch::Shown && !window->open(&error)) {
        consoleLog("cannot open the window: " + error);
        return false;
    }
    setWindow(std::move(window));

    auto controller = std::make_unique<ZelvoraProViewController>(services_);
    controller->init();
    setViewController(std::move(controller));

    // The reports and the connect client run by themselves: the launch
    // never waits for them, and their outcome never reaches the controller.
    startLaunchReports();

    // A made-up battery says so in the title too, as its caption does.
    if (isSimulatedBattery(services_.device.batterySource().name())) window_->setTitle(kSimulatedBatteryWindowTitle);
    // Asking for the controller's view builds it (loadView).
    window_->setRootViewController(viewController_.get());
    // A picture file dropped on the window may become a theme: the
    // controller decides whether a drop counts.
    window_->setDropHandler([this](const std::string& path) { viewController_->fileDroppedOnWindow(path); });
    if (atLaunch == WindowAtLaunch::Shown) window_->makeKeyAndVisible();
    return true;
}

}  // namespace zvp
