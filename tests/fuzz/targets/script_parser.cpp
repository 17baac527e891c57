// The headless script language as the program runs it: the bytes are a
// script for a freshly launched headless program, with every command of the
// driver. Two commands are kept to the fuzzer's scratch folder and budget:
// a screenshot is drawn into one file of that folder whatever name the line
// gives, and the clock moves at most kMaxVirtualSeconds per input (a long
// wait is allowed and runs every timer; it only takes long).
#include "FuzzHome.h"
#include "HeadlessApp.h"

#include "platform/automation/ScriptRunner.h"
#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

using zvp::ScriptRunner;
constexpr double kMaxVirtualSeconds = 120;

zvp::fuzzing::FuzzHome& scratch() {
    static zvp::fuzzing::FuzzHome home;
    return home;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zvp::fuzzing::HeadlessApp app(scratch().freshHome());
    if (!app.launch()) return 0;
    ScriptRunner runner;
    app.registerCommands(runner);

    double budget = kMaxVirtualSeconds;
    runner.addCommand("wait", "wait <seconds>", [&app, &budget](const ScriptRunner::Args& args) {
        ScriptRunner::expectCount(args, 1, 1, "wait <seconds>");
        const double seconds = ScriptRunner::number(args, 0, "seconds", 0, 366 * 24 * 3600);
        const double step = std::min(seconds, budget);
        budget -= step;
        app.loop().advanceBy(step);
    });
    const std::string shot = (scratch().root() / "shot.png").string();
    runner.addCommand("screenshot", "screenshot <file.png>", [&app, shot](const ScriptRunner::Args& args) {
        ScriptRunner::expectCount(args, 1, 1, "screenshot <file.png>");
        std::string error;
        if (!app.window().screenshot(shot, &error)) throw zvp::ScriptError(error);
    });

    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    runner.run(script, "<fuzz>");
    return 0;
}
