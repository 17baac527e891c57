// The headless driver's core commands: battery, wait, suspend, quit.
#pragma once

namespace zvp {

class RunLoop;
class ScriptRunner;
class ScriptBatterySource;

// battery <fraction> <state>   sets the scripted battery's reading (state 0..3
//                              or unknown|unplugged|charging|full)
// wait <seconds>               advances the virtual clock, firing what falls due
// suspend <seconds>            the machine sleeps: the wall clock moves on, the
//                              monotonic clock and every timer stand still
// quit                         ends the run
// `battery` needs the scripted source; with another one it stops the run.
void registerCoreCommands(ScriptRunner& runner, RunLoop& loop, ScriptBatterySource* battery);

}  // namespace zvp
