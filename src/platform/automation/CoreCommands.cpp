#include "platform/automation/CoreCommands.h"

#include "platform/automation/ScriptRunner.h"
#include "platform/device/BatteryState.h"
#include "platform/device/ScriptBatterySource.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/SleepWatcher.h"

namespace zvp {

namespace {
// A year and a day: more than any span the program measures (the 30 days
// to the next full cycle), while the virtual clock stays exact to the
// microsecond and every second's timers still run in a bearable time.
constexpr double kLongestWaitSeconds = 366 * 24 * 3600;
}  // namespace

void registerCoreCommands(ScriptRunner& runner, RunLoop& loop, ScriptBatterySource* battery,
                          SleepWatcher* sleepWatcher) {
    runner.addCommand("battery", "battery <fraction> <state>", [&loop, battery](const ScriptRunner::Args& args) {
        ScriptRunner::expectCount(args, 2, 2, "battery <fraction> <state>");
        // A negative fraction is the unknown level, which the device reports as -1.
        const float level = float(ScriptRunner::number(args, 0, "fraction", -1, 1));
        const std::optional<BatteryState> state = parseBatteryState(args[1]);
        if (!state) throw ScriptError("state \"" + args[1] + "\" is not 0..3, unknown, unplugged, charging or full");
        if (!battery) throw ScriptError("the battery is not scripted (start with --battery script)");
        battery->set({level, *state});
        loop.runPending();  // deliver the notifications before the next command
    });
    runner.addCommand("wait", "wait <seconds>", [&loop](const ScriptRunner::Args& args) {
        ScriptRunner::expectCount(args, 1, 1, "wait <seconds>");
        loop.advanceBy(ScriptRunner::number(args, 0, "seconds", 0, kLongestWaitSeconds));
    });
    runner.addCommand("suspend", "suspend <seconds>", [&loop, sleepWatcher](const ScriptRunner::Args& args) {
        ScriptRunner::expectCount(args, 1, 1, "suspend <seconds>");
        const double seconds = ScriptRunner::number(args, 0, "seconds", 0, kLongestWaitSeconds);
        auto* clock = dynamic_cast<VirtualClock*>(&loop.clock());
        if (!clock) throw ScriptError("suspend needs the virtual clock of a headless run");
        // As logind says it before the machine goes to sleep.
        if (sleepWatcher) sleepWatcher->prepareForSleep();
        clock->sleepFor(seconds);
    });
    runner.addCommand("quit", "quit", [&runner](const ScriptRunner::Args& args) {
        ScriptRunner::expectCount(args, 0, 0, "quit");
        runner.stop();
    });
}

}  // namespace zvp
