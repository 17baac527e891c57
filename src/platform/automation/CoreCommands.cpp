#include "platform/automation/CoreCommands.h"

#include "platform/automation/ScriptRunner.h"
#include "platform/device/BatterySources.h"
#include "platform/device/ScriptBatterySource.h"
#include "platform/foundation/RunLoop.h"

namespace zvp {

void registerCoreCommands(ScriptRunner& runner, RunLoop& loop, ScriptBatterySource* battery) {
    runner.addCommand("battery", "battery <fraction> <state>", [&loop, battery](const ScriptRunner::Args& args) {
        ScriptRunner::expectCount(args, 2, 2, "battery <fraction> <state>");
        float level = float(ScriptRunner::number(args, 0, "fraction"));
        std::optional<int> state = parseBatteryState(args[1]);
        if (!state) throw ScriptError("state \"" + args[1] + "\" is not 0..3, unknown, unplugged, charging or full");
        if (!battery) throw ScriptError("the battery is not scripted (start with --battery script)");
        battery->set({level, *state});
        loop.runPending();  // deliver the notifications before the next command
    });
    runner.addCommand("wait", "wait <seconds>", [&loop](const ScriptRunner::Args& args) {
        ScriptRunner::expectCount(args, 1, 1, "wait <seconds>");
        double seconds = ScriptRunner::number(args, 0, "seconds");
        if (seconds < 0) throw ScriptError("seconds must not be negative");
        loop.advanceBy(seconds);
    });
    runner.addCommand("quit", "quit", [&runner](const ScriptRunner::Args& args) {
        ScriptRunner::expectCount(args, 0, 0, "quit");
        runner.stop();
    });
}

}  // namespace zvp
