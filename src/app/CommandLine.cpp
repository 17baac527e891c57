#include "app/CommandLine.h"

#include "platform/foundation/NumberText.h"

#include <cmath>

namespace zvp {

const char* const kUsage =
    "usage: zelvora-pro [options]\n"
    "\n"
    "  --home DIR            keep settings and themes in DIR (default $XDG_DATA_HOME/zelvora-pro)\n"
    "  --battery KIND        auto (default), upower, sysfs[:DIR], sim or script\n"
    "  --sim-plugged         simulated battery: start plugged in\n"
    "  --sim-speed F         simulated battery: run F times faster\n"
    "  --sim-level F         simulated battery: level at start, 0..1\n"
    "  --model TEXT          device model (default \"iPad\")\n"
    "  --machine TEXT        hardware model text (default \"iPad2,1\")\n"
    "  --os-version TEXT     system version text (default: this system's version)\n"
    "  --scale F             window scale (default: fit the display)\n"
    "  --resources DIR       images, sounds and fonts (default: beside the program)\n"
    "  --music DIR           songs for the alarm (default: XDG_MUSIC_DIR, else ~/Music)\n"
    "  --headless            no window: draw off screen, virtual clock, scripted battery\n"
    "  --script FILE|-       headless: run the commands of FILE (or standard input)\n"
    "  --now UNIX            headless: wall clock at start\n"
    "  --seed N              seed of the random source, for repeatable runs\n"
    "  --level F --state S   headless: battery reading at start (S: 0..3 or unknown,\n"
    "                        unplugged, charging, full)\n"
    "  --trace               print one line per platform effect on standard output\n"
    "  --print-defaults      print every stored setting as one JSON object\n"
    "  --set-default K=V     store one setting, typed as the program uses it\n"
    "  --help, --version\n"
    "\n"
    "In the window: P plugs and unplugs the simulated battery, Escape quits.\n";

std::optional<CommandLine> parseCommandLine(int argc, char** argv, std::string* error) {
    CommandLine cl;
    cl.battery.scriptStart = {0.85f, 1};
    bool batteryChosen = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= argc) {
                *error = arg + " needs " + what;
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        auto number = [&](const char* what) -> std::optional<double> {
            auto text = value(what);
            if (!text) return std::nullopt;
            auto n = parseNumber(*text);
            if (!n) *error = arg + ": \"" + *text + "\" is not a number";
            return n;
        };
        if (arg == "--help" || arg == "-h") {
            cl.help = true;
        } else if (arg == "--version") {
            cl.version = true;
        } else if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--trace") {
            cl.trace = true;
        } else if (arg == "--print-defaults") {
            cl.printDefaults = true;
        } else if (arg == "--sim-plugged") {
            cl.battery.simPlugged = true;
        } else if (arg == "--script" || arg == "--home" || arg == "--resources" || arg == "--model" ||
                   arg == "--machine" || arg == "--os-version" || arg == "--set-default" || arg == "--battery" ||
                   arg == "--music") {
            auto text = value("a value");
            if (!text) return std::nullopt;
            if (arg == "--script") cl.script = *text;
            if (arg == "--home") cl.home = *text;
            if (arg == "--resources") cl.resources = *text;
            if (arg == "--music") cl.music = *text;
            if (arg == "--model") cl.model = *text;
            if (arg == "--machine") cl.machine = *text;
            if (arg == "--os-version") cl.osVersion = *text;
            if (arg == "--set-default") cl.setDefaults.push_back(*text);
            if (arg == "--battery") {
                batteryChosen = true;
                cl.battery.kind = *text;
                if (text->rfind("sysfs:", 0) == 0) {
                    cl.battery.kind = "sysfs";
                    cl.battery.sysfsFolder = text->substr(6);
                }
            }
        } else if (arg == "--state") {
            auto text = value("a state");
            if (!text) return std::nullopt;
            auto state = parseBatteryState(*text);
            if (!state) {
                *error = "--state: \"" + *text + "\" is not 0..3, unknown, unplugged, charging or full";
                return std::nullopt;
            }
            cl.battery.scriptStart.state = *state;
        } else if (arg == "--level" || arg == "--now" || arg == "--seed" || arg == "--scale" ||
                   arg == "--sim-speed" || arg == "--sim-level") {
            auto n = number("a number");
            if (!n) return std::nullopt;
            if (arg == "--level") cl.battery.scriptStart.level = float(*n);
            if (arg == "--now") cl.now = *n;
            if (arg == "--scale") cl.scale = float(*n);
            if (arg == "--sim-speed") cl.battery.simSpeed = *n > 0 ? *n : 1.0;
            if (arg == "--sim-level") cl.battery.simLevel = float(*n);
            if (arg == "--seed") {
                if (*n < 0 || *n != std::floor(*n)) {
                    *error = "--seed needs a whole number";
                    return std::nullopt;
                }
                cl.seed = uint64_t(*n);
            }
        } else {
            *error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    if (cl.script && !cl.headless) {
        *error = "--script needs --headless";
        return std::nullopt;
    }
    // A headless run is driven by its script, so its battery is scripted unless chosen.
    if (cl.headless && !batteryChosen) cl.battery.kind = "script";
    return cl;
}

}  // namespace zvp
