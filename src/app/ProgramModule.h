// The interface of the program module, libzelvora-pro-program.so: the part
// of the program that needs a window's libraries (SDL and its image, font
// and audio companions, Xlib), that is the views, pictures, sounds, services,
// the headless driver, the delegate, the controller and the Program that
// puts them together. The executable holds the rest (the command line,
// paths, configuration, the settings store, the battery sources, the status
// report and the store tool) and loads this module only when a window or a
// headless run is asked for: a status line, --version or a store command
// never maps those libraries, which cost more than everything else they do.
//
// Unlike the tag and text modules, this one shares the program's code: it is
// built in the same build from the same sources, and the executable exports
// its symbols, which the module binds to when it is loaded. So the shared
// code and its globals (the trace flag, the log, the heap settings) exist
// once, and the entry takes the program's own types. The module stays loaded
// until the process ends.
#pragma once

namespace zvp {
struct AppPaths;
class Config;
struct CommandLine;
}  // namespace zvp

extern "C" {

// What main has made of its start: the options, the paths (their folders
// made) and the configuration. All three outlive the call.
typedef struct ZvpProgramStart {
    const zvp::CommandLine* commandLine;
    const zvp::AppPaths* paths;
    const zvp::Config* config;
} ZvpProgramStart;

// Runs the window, or the headless run, that the command line asks for, on
// the main thread, and returns the process's exit status. Called once, while
// the process has one thread.
typedef int (*ZvpRunProgram)(const ZvpProgramStart* start);

}  // extern "C"

namespace zvp {

// The module's file name (found by modulePath) and its one function, of
// type ZvpRunProgram.
inline constexpr const char* kProgramModuleFile = "libzelvora-pro-program.so";
inline constexpr const char* kProgramModuleFunction = "zvp_run_program";

}  // namespace zvp
