// The headless driver's screen commands: touches, keys, the picker, alert
// buttons, screenshots and the view dump.
#pragma once

namespace zvp {

class RunLoop;
class ScriptRunner;
class Window;

// tap <x> <y>                      a touch down and up at a point of the 320 x 480 screen
// down|move|up <x> <y>             one phase of a touch
// drag <x1> <y1> <x2> <y2> [s]     down, moves over s seconds (default 0.3) with the
//                                  virtual clock advancing between them, up
// select <view-name> <row>         the named wheel or list chooses the row as the user would
// key <name>                       presses a key, by SDL's name for it (Up, Down, Left, Right,
//                                  Return, Escape, 1 ... 6, P), where the keyboard's keys enter
// alert <index>                    presses a button of the front alert box
// screenshot <file.png>            writes what the window shows
// views                            prints the view dump as one line of JSON
// The touches, select and alert need the window shown: a hidden one takes no input.
void registerScreenCommands(ScriptRunner& runner, Window& window, RunLoop& loop);

// Stops the command (ScriptError) while the window is hidden: the user
// cannot reach what it shows.
void requireShownWindow(const Window& window);

}  // namespace zvp
