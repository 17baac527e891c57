// The headless driver's core commands: battery, wait, suspend, quit.
#pragma once

namespace zvp {

class RunLoop;
class ScriptRunner;
class ScriptBatterySource;
class SleepWatcher;

// battery <fraction> <state>   sets the scripted battery's reading (state 0..3
//                              or unknown|unplugged|charging|full)
// wait <seconds>               advances the virtual clock, firing what falls due
// suspend <seconds>            the machine sleeps: the wall clock moves on, the
//                              monotonic clock and every timer stand still;
//                              first the sleep watcher hears it is about to
// quit                         ends the run
// `battery` needs the scripted source; with another one it stops the run.
void registerCoreCommands(ScriptRunner& runner, RunLoop& loop, ScriptBatterySource* battery,
                          SleepWatcher* sleepWatcher = nullptr);

}  // namespace zvp
