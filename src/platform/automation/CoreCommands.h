// The headless driver's core commands: battery, wait, quit, suspend.
#pragma once

namespace zvp {

class RunLoop;
class ScriptRunner;
class ScriptBatterySource;
class SleepWatcher;

// battery <fraction> <state>   sets the scripted battery's reading (state 0..3
//                              or unknown|unplugged|charging|full)
// wait <seconds>               advances the virtual clock, firing what falls due
// quit                         ends the run
// `battery` needs the scripted source; with another one it stops the run.
void registerCoreCommands(ScriptRunner& runner, RunLoop& loop, ScriptBatterySource* battery);

// suspend                      the machine is about to sleep, as logind says
//                              before a suspend (a headless run follows no bus)
void registerSleepCommand(ScriptRunner& runner, SleepWatcher& watcher);

}  // namespace zvp
