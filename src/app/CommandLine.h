// The program's command-line options.
#pragma once

#include "platform/device/BatterySources.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zvp {

struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool background = false;            // start with the window closed: the tray icon only
    std::optional<bool> trayHostPresent;  // headless: whether a tray host shows the icon (--tray present|absent)
    std::optional<std::string> script;  // file, or "-" for standard input
    std::optional<std::string> home;
    std::optional<std::string> resources;
    std::optional<std::string> music;   // the folder of the songs an alarm may play
    std::optional<std::string> pictures;  // the folder of the pictures a theme may be made of
    std::optional<double> now;          // virtual wall clock at start (Unix seconds)
    std::optional<uint64_t> seed;
    std::optional<std::string> model, machine, osVersion;
    // A folder read in place of the firmware's description of the machine
    // (/sys/class/dmi/id) and of /etc/machine-info (as DIR/machine-info).
    std::optional<std::string> dmi;
    bool trace = false;
    float scale = 0;                    // window scale; 0 fits the display
    BatteryOptions battery;
    std::optional<bool> networkUp;      // headless: whether the network reads as reachable (--network up|down)
    bool printDefaults = false;
    std::vector<std::string> setDefaults;  // KEY=VALUE
    bool status = false;                // print the battery as the program sees it, and exit
    bool json = false;                  // --status as one JSON object
};

// Parses argv; on a bad option returns none and sets *error.
std::optional<CommandLine> parseCommandLine(int argc, char** argv, std::string* error);

extern const char* const kUsage;

}  // namespace zvp
