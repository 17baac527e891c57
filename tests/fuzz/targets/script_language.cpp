// The headless script language alone: the bytes are a script, read by the
// script runner (lines, comments, words, the line cap) with every command
// of the driver and its argument checks, bound to a bare headless window on
// a virtual clock with a scripted battery, and no controller, store or
// services behind it. Touches land on an empty window, so each line costs
// little: many times faster than script_parser.cpp, which runs scripts on
// the whole program.
//
// wait and screenshot are kept to the fuzzer's scratch folder and budget
// (ScratchCommands.h), as there.
//
// What must hold: a run ends with status 0 or 2 (a message names the line),
// never a crash, a hang or a sanitizer report.
#include "FuzzHome.h"
#include "ScratchCommands.h"

#include "platform/automation/CoreCommands.h"
#include "platform/automation/DeviceCommands.h"
#include "platform/automation/PickerCommands.h"
#include "platform/automation/ScreenCommands.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/device/Device.h"
#include "platform/device/ScriptBatterySource.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UiContext.h"
#include "platform/ui/Window.h"

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr double kMaxVirtualSeconds = 120;

zvp::fuzzing::FuzzHome& scratch() {
    static zvp::fuzzing::FuzzHome home;
    return home;
}

// What the driver's commands act on, made anew for each input.
struct BareWindow {
    zvp::VirtualClock clock{1'766'000'000.0};
    zvp::RunLoop loop{clock};
    zvp::NotificationCenter center{loop};
    zvp::UiContext ui{loop, ZVP_FUZZ_RESOURCES};
    zvp::ScriptBatterySource* battery = new zvp::ScriptBatterySource({0.85f, zvp::BatteryState::Unplugged});
    zvp::Device device{loop, center, std::unique_ptr<zvp::BatterySource>(battery), {"iPad", "4.2", "iPad2,1", "ID"}};
    zvp::Window window{ui, {.headless = true}};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BareWindow bare;
    std::string error;
    if (!bare.window.open(&error)) std::abort();  // a headless window needs no display
    bare.device.setBatteryMonitoringEnabled(true);

    zvp::ScriptRunner runner;
    zvp::registerCoreCommands(runner, bare.loop, bare.battery);
    zvp::registerDeviceCommands(runner, bare.device);
    zvp::registerScreenCommands(runner, bare.window, bare.loop);
    zvp::registerPickerCommands(runner, bare.window, bare.loop);

    zvp::fuzzing::keepToScratch(runner, bare.loop, bare.window, scratch().root() / "shot.png", kMaxVirtualSeconds);

    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    const int status = runner.run(script, "<fuzz>");
    assert((status == 0 || status == 2) && "a script ends with 0, or 2 and a message");
    bare.device.setBatteryMonitoringEnabled(false);
    return 0;
}
