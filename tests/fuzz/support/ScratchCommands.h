// The two driver commands that a fuzzed script may not use as a user does,
// replaced by versions kept to the fuzzer's scratch folder and budget: a
// screenshot is drawn into one file, whatever name the line gives, and the
// clock moves at most maxVirtualSeconds for the whole script (a long wait is
// allowed and runs every timer; it only takes long). Their arguments are
// checked as the driver's own commands check them.
#pragma once

#include "platform/automation/ScriptRunner.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace zvp::fuzzing {

inline void keepToScratch(ScriptRunner& runner, RunLoop& loop, Window& window, const std::filesystem::path& shot,
                          double maxVirtualSeconds) {
    auto budget = std::make_shared<double>(maxVirtualSeconds);
    runner.addCommand("wait", "wait <seconds>", [&loop, budget](const ScriptRunner::Args& args) {
        ScriptRunner::expectCount(args, 1, 1, "wait <seconds>");
        const double seconds = ScriptRunner::number(args, 0, "seconds", 0, 366 * 24 * 3600);
        const double step = std::min(seconds, *budget);
        *budget -= step;
        loop.advanceBy(step);
    });
    runner.addCommand("screenshot", "screenshot <file.png>", [&window, shot](const ScriptRunner::Args& args) {
        ScriptRunner::expectCount(args, 1, 1, "screenshot <file.png>");
        std::string error;
        if (!window.screenshot(shot, &error)) throw ScriptError(error);
    });
}

}  // namespace zvp::fuzzing
