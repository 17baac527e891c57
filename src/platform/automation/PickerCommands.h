// The headless driver's commands for the pickers and the mouse wheel.
#pragma once

namespace zvp {

class RunLoop;
class ScriptRunner;
class Window;

// pick-image <file>             the user picks file: in the photo picker when it is
//                               the modal screen up, else as a file dropped on the
//                               window; either way through the guarded import
// wheel <x> <y> <notches>       turns the mouse wheel at a point (positive: away
//                               from the user, which scrolls up and zooms in)
void registerPickerCommands(ScriptRunner& runner, Window& window, RunLoop& loop);

}  // namespace zvp
