/*
 * Feeds picture choices and wheel turns into the window. Both commands refuse a hidden window
 * before they inject anything, and both end by running the loop's pending work so that the next
 * command finds the effects in place.
 */
#include "platform/automation/PickerCommands.h"

#include "platform/automation/ScreenCommands.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImagePicker.h"
#include "platform/ui/UiContext.h"
#include "platform/ui/Window.h"

namespace zvp {

namespace {
using Args = ScriptRunner::Args;
constexpr double kFarthestPoint = 10000;
constexpr double kMostNotches = 1000;
}  // namespace

void registerPickerCommands(ScriptRunner& runner, Window& window, RunLoop& loop) {
    runner.addCommand("pick-image", "pick-image <file>", [&window, &loop](const Args& args) {
        // size_t(-1) is the largest size_t, so the word count has no real upper limit: a path with
        // spaces may come as several words.
        ScriptRunner::expectCount(args, 1, size_t(-1), "pick-image <file>");
        requireShownWindow(window);
        const std::string file = ScriptRunner::joined(args, 0);
        // The cast gives null both when no modal screen is up and when another kind is; either way
        // the file becomes a drop.
        auto* picker = dynamic_cast<ImagePicker*>(window.uiContext().modals.presentedScreen().get());
        if (picker)
            picker->chooseFile(file);
        else if (!window.injectDrop(file))
            throw ScriptError("no photo picker is up and the window takes no dropped files now");
        loop.runPending();
    });
    runner.addCommand("wheel", "wheel <x> <y> <notches>", [&window, &loop](const Args& args) {
        ScriptRunner::expectCount(args, 3, 3, "wheel <x> <y> <notches>");
        requireShownWindow(window);
        const Point p{float(ScriptRunner::number(args, 0, "x", -kFarthestPoint, kFarthestPoint)),
                      float(ScriptRunner::number(args, 1, "y", -kFarthestPoint, kFarthestPoint))};
        window.injectWheel(p, float(ScriptRunner::number(args, 2, "notches", -kMostNotches, kMostNotches)));
        loop.runPending();
    });
}

}  // namespace zvp
