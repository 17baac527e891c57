/*
 * Turns script lines into touches, keys, row choices and alert presses, and reports the window's
 * state as a picture or as JSON. A command that acts on the window checks its arguments, injects
 * the input and then settles the loop, so each command starts from the finished effects of the one
 * before. Those that reach for something visible first call requireShownWindow; key, screenshot
 * and views do without it. Failures leave as ScriptError. The handlers hold references to the
 * runner, window and loop, which must outlive them.
 */
#include "platform/automation/ScreenCommands.h"

#include "platform/automation/ScriptRunner.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/RowSelection.h"
#include "platform/ui/UiContext.h"
#include "platform/ui/ViewTree.h"
#include "platform/ui/Window.h"

#include <cmath>
#include <iostream>

namespace zvp {

namespace {
using Args = ScriptRunner::Args;

// Touch moves of a drag come at the rate of a touch screen.
constexpr double kDragStepsPerSecond = 60;

// Touches may start or end off the 320 x 480 canvas, as a dragged mouse
// does, but not so far that a float loses its way.
constexpr double kFarthestTouch = 10000;

// Reads x at index and y right after it, so the second point of a drag starts at index 2.
Point point(const Args& args, size_t index) {
    return {float(ScriptRunner::number(args, index, "x", -kFarthestTouch, kFarthestTouch)),
            float(ScriptRunner::number(args, index + 1, "y", -kFarthestTouch, kFarthestTouch))};
}

// Lets the work a touch started (posted tasks, zero-length animations) run
// before the next command, without moving the clock.
void settle(RunLoop& loop) { loop.runPending(); }

// Only a virtual clock can be moved on. With a real one nothing waits here, so the moves of a drag
// follow each other at once.
void pass(RunLoop& loop, double seconds) {
    if (loop.clock().isVirtual())
        loop.advanceBy(seconds);
    else
        loop.runPending();
}
}  // namespace

void requireShownWindow(const Window& window) {
    if (!window.isShown()) throw ScriptError("the window is hidden: nothing on it can be reached (show it first)");
}

void registerScreenCommands(ScriptRunner& runner, Window& window, RunLoop& loop) {
    runner.addCommand("tap", "tap <x> <y>", [&window, &loop](const Args& args) {
        ScriptRunner::expectCount(args, 2, 2, "tap <x> <y>");
        requireShownWindow(window);
        const Point p = point(args, 0);
        // The work started by the press runs before the release is sent. No time passes between
        // the two on a virtual clock.
        window.injectTouch(TouchPhase::Began, p);
        settle(loop);
        window.injectTouch(TouchPhase::Ended, p);
        settle(loop);
    });
    // Each of these sends a single phase, so a script can put other commands between them: down,
    // wait 1, up holds a touch for one second.
    const std::pair<const char*, TouchPhase> phases[] = {
        {"down", TouchPhase::Began}, {"move", TouchPhase::Moved}, {"up", TouchPhase::Ended}};
    for (const auto& entry : phases) {
        // A plain copy: clang before 16 cannot capture a structured binding.
        const TouchPhase phase = entry.second;
        const std::string name = entry.first;
        const std::string usage = name + " <x> <y>";
        // phase and usage are captured by value because they end with this turn of the loop, while
        // the handler is called later.
        runner.addCommand(name, usage, [&window, &loop, phase, usage](const Args& args) {
            ScriptRunner::expectCount(args, 2, 2, usage);
            requireShownWindow(window);
            window.injectTouch(phase, point(args, 0));
            settle(loop);
        });
    }
    runner.addCommand("drag", "drag <x1> <y1> <x2> <y2> [seconds]", [&window, &loop](const Args& args) {
        ScriptRunner::expectCount(args, 4, 5, "drag <x1> <y1> <x2> <y2> [seconds]");
        requireShownWindow(window);
        const Point from = point(args, 0), to = point(args, 2);
        const double seconds = args.size() > 4 ? ScriptRunner::number(args, 4, "seconds", 0, 600) : 0.3;
        // The default 0.3 seconds gives 18 moves, one every 1/60 second. A drag of 0 seconds
        // rounds to no steps, so the minimum of 1 keeps one move and avoids dividing by zero
        // below.
        const int steps = std::max(1, int(std::lround(seconds * kDragStepsPerSecond)));
        window.injectTouch(TouchPhase::Began, from);
        settle(loop);
        for (int k = 1; k <= steps; ++k) {
            // Time passes before each move, so the moves are spread over the whole duration. The
            // fraction t then runs from 1/steps to 1, which puts the last move at the end point
            // before the touch is lifted there.
            pass(loop, seconds / steps);
            const float t = float(k) / float(steps);
            window.injectTouch(TouchPhase::Moved, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            settle(loop);
        }
        window.injectTouch(TouchPhase::Ended, to);
        settle(loop);
    });
    runner.addCommand("select", "select <view-name> <row>", [&window, &loop](const Args& args) {
        ScriptRunner::expectCount(args, 2, 2, "select <view-name> <row>");
        requireShownWindow(window);
        const long long row = ScriptRunner::integer(args, 1, "row");
        UserRowSelection* picker = nullptr;
        // Layers are searched from alerts through modal screens to the root view, and the first
        // match wins. A view of that name that has no selectable rows casts to null, so the search
        // goes on in the next layer.
        for (View* layer : {&window.alertLayer(), &window.modalLayer(),
                            window.rootViewController() ? window.rootViewController()->view().get() : nullptr}) {
            if (!layer) continue;
            if ((picker = dynamic_cast<UserRowSelection*>(findViewNamed(*layer, args[0])))) break;
        }
        if (!picker) throw ScriptError("no picker or list named \"" + args[0] + "\" is in the window");
        const int rows = picker->selectableRowCount();
        // The range is checked on the long long, before the cast to int below could cut a huge
        // number down to a valid row.
        if (row < 0 || row >= rows)
            throw ScriptError("row " + std::to_string(row) + " is outside 0.." + std::to_string(rows - 1) + " of " +
                              args[0]);
        picker->userSelectRow(int(row));
        settle(loop);
    });
    runner.addCommand("key", "key <name>", [&runner, &window, &loop](const Args& args) {
        ScriptRunner::expectCount(args, 1, 1, "key <name>");
        // No shown window is asked for here, unlike with touches; a false result is reported as an
        // unknown key name.
        if (!window.injectKey(args[0]))
            throw ScriptError("no key is named \"" + args[0] + "\" (SDL's names: Up, Down, Left, Right, Return, "
                              "Escape, 1, P, ...)");
        settle(loop);
        // Escape with no alert or picker up quits, as it does in a window.
        if (loop.quitRequested()) runner.stop();
    });
    runner.addCommand("alert", "alert <index>", [&window, &loop](const Args& args) {
        ScriptRunner::expectCount(args, 1, 1, "alert <index>");
        requireShownWindow(window);
        const long long index = ScriptRunner::integer(args, 0, "index");
        // Only the front alert can be answered, and its buttons count from 0: with two buttons, 0
        // and 1 are accepted.
        auto alert = window.uiContext().alerts.front();
        if (!alert) throw ScriptError("no alert is shown");
        const auto count = static_cast<long long>(alert->buttons().size());
        if (index < 0 || index >= count)
            throw ScriptError("the alert \"" + alert->title() + "\" has buttons 0.." + std::to_string(count - 1));
        alert->pressButton(int(index));
        settle(loop);
    });
    runner.addCommand("screenshot", "screenshot <file.png>", [&window](const Args& args) {
        ScriptRunner::expectCount(args, 1, 1, "screenshot <file.png>");
        std::string error;
        if (!window.screenshot(args[0], &error)) throw ScriptError(error);
    });
    runner.addCommand("views", "views", [&window](const Args& args) {
        ScriptRunner::expectCount(args, 0, 0, "views");
        std::cout << window.dumpViews().dump() << '\n' << std::flush;
        // The test comes after the flush because a failed write may not show in the stream's state
        // until the buffer is written out.
        if (!std::cout) throw ScriptError("cannot write standard output");
    });
}

}  // namespace zvp
