/*
 * Turns the argument words into a CommandLine in one pass, then checks which options may go
 * together. Small lambdas in parseCommandLine fetch and check the word after an option and move
 * the loop index past it; options with a plain number range come from a table that holds the range
 * and the setter. A bad option writes *error and ends the parse at once, so the first one met is
 * the one reported. The checks between options wait until the loop is over, so that their order on
 * the command line does not matter.
 */
#include "app/CommandLine.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/NumberText.h"

namespace zvp {

namespace {
// A window between half and eight times the points: below, text cannot be
// read; above, the canvas alone would take more than 40 MB.
constexpr double kMinScale = 0.5, kMaxScale = 8;
constexpr double kMinSimSpeed = 0.001, kMaxSimSpeed = 1e6;

// The options that take a number, with the numbers that mean something to them.
struct NumberOption {
    const char* name;
    double min, max;
    // Completes the error sentence, so it must read on after "needs" and agree with min and max.
    const char* meaning;  // "--scale needs <meaning>"
    // A plain function pointer, so the lambdas in the table cannot capture; each gets the
    // CommandLine to fill as its argument.
    void (*set)(CommandLine&, double);
};

// Both ends of a range are accepted: --scale takes 0.5 and 8 themselves. A new number option needs
// only a row here and a line in kUsage, as the parser finds it by name.
const NumberOption kNumberOptions[] = {
    {"--level", -1, 1, "a fraction from 0 to 1 (below 0, down to -1: unknown)",
     [](CommandLine& cl, double n) { cl.battery.scriptStart.level = float(n); }},
    {"--sim-level", 0, 1, "a fraction from 0 to 1", [](CommandLine& cl, double n) { cl.battery.simLevel = float(n); }},
    {"--sim-speed", kMinSimSpeed, kMaxSimSpeed, "a factor from 0.001 to 1000000",
     [](CommandLine& cl, double n) { cl.battery.simSpeed = n; }},
    {"--scale", kMinScale, kMaxScale, "a scale from 0.5 to 8", [](CommandLine& cl, double n) { cl.scale = float(n); }},
    {"--now", 0, double(kLatestUnixTime), "Unix seconds from 0 to 253402300799 (the year 9999)",
     [](CommandLine& cl, double n) { cl.now = n; }},
};

// The pointer leads into the static table and stays valid for the whole run; null means that the
// word is no number option.
const NumberOption* numberOption(const std::string& name) {
    for (const NumberOption& option : kNumberOptions)
        if (name == option.name) return &option;
    return nullptr;
}
}  // namespace

// Ranges and defaults are written out by hand here, so a change to kNumberOptions or to a default
// must be repeated in this text.
const char* const kUsage =
    "usage: zelvora-pro [options]\n"
    "\n"
    "  --home DIR            keep settings and themes in DIR (default $XDG_DATA_HOME/zelvora-pro)\n"
    "  --battery KIND        auto (default), upower, sysfs[:DIR], sim or script\n"
    "  --sim-plugged         simulated battery: start plugged in\n"
    "  --sim-speed F         simulated battery: run F times faster\n"
    "  --sim-level F         simulated battery: level at start, 0..1\n"
    "  --model TEXT          a phone or tablet model, whose profile holds even on a\n"
    "                        battery that reports its capacity (default \"iPad\")\n"
    "  --machine TEXT        its hardware model text (default \"iPad2,1\"), or the name\n"
    "                        of this computer\n"
    "  --os-version TEXT     system version text (default: this system's version)\n"
    "  --dmi DIR             read the machine's name from DIR, not /sys/class/dmi/id\n"
    "  --scale F             window scale, 0.5 to 8 (default: fit the display)\n"
    "  --resources DIR       images, sounds and fonts (default: beside the program)\n"
    "  --music DIR           songs for the alarm (default: XDG_MUSIC_DIR, else ~/Music)\n"
    "  --pictures DIR        pictures for themes (default: XDG_PICTURES_DIR, else ~/Pictures)\n"
    "  --background          start with the window closed (the tray icon only)\n"
    "  --headless            no window: draw off screen, virtual clock, scripted battery\n"
    "  --script FILE|-       headless: run the commands of FILE (or standard input)\n"
    "  --now UNIX            headless or --status: wall clock at start\n"
    "  --seed N              seed of the random source, for repeatable runs\n"
    "  --level F --state S   headless: battery reading at start (S: 0..3 or unknown,\n"
    "                        unplugged, charging, full)\n"
    "  --network up|down     headless: the network reads as reachable or not (default up)\n"
    "  --tray present|absent headless: whether a tray host shows the icon (default present)\n"
    "  --trace               print one line per platform effect on standard output\n"
    "  --print-defaults      print every stored setting as one JSON object\n"
    "  --set-default K=V     store one setting, typed as the program uses it\n"
    "  --status              print the battery as the program sees it, and exit\n"
    "  --json                with --status: as one JSON object\n"
    "  --help, --version\n"
    "\n"
    "In the window: P plugs and unplugs the simulated battery, Escape quits; closing it\n"
    "leaves the tray icon while a tray shows one.\n";

// error must point to a string: it is written without a null test, and only when the parse fails.
std::optional<CommandLine> parseCommandLine(int argc, char** argv, std::string* error) {
    CommandLine cl;
    // The scripted battery's reading unless --level or --state replace it; each of them changes
    // one half and leaves the other.
    cl.battery.scriptStart = {0.85f, BatteryState::Unplugged};
    // Remembers that --battery was given at all, so that the headless default below does not
    // override an explicit choice.
    bool batteryChosen = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next word whatever it looks like, even one that starts with dashes: "--home
        // --json" makes --json the folder name. Advancing i here keeps the loop from reading the
        // value as an option.
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= argc) {
                *error = arg + " needs " + what;
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        // An option of two words: true for the first, false for the second.
        auto either = [&](const std::string& yes, const std::string& no) -> std::optional<bool> {
            // The temporary text lives until the call ends, which is long enough because value
            // uses it only during the call.
            auto text = value((yes + " or " + no).c_str());
            if (!text) return std::nullopt;
            if (*text != yes && *text != no) {
                *error = arg + ": \"" + *text + "\" is not " + yes + " or " + no;
                return std::nullopt;
            }
            return *text == yes;
        };
        // A number option within [min, max]; out of range or not a number is an error naming both ends.
        auto number = [&](double min, double max, const char* meaning) -> std::optional<double> {
            auto text = value("a number");
            if (!text) return std::nullopt;
            auto n = parseNumber(*text);
            // The test for a missing number must come first, since the comparisons dereference n.
            if (!n || *n < min || *n > max) {
                *error = arg + " needs " + meaning + ", not \"" + *text + "\"";
                return std::nullopt;
            }
            return n;
        };
        if (arg == "--help" || arg == "-h") {
            cl.help = true;
        } else if (arg == "--version") {
            cl.version = true;
        } else if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--background") {
            cl.background = true;
        } else if (arg == "--trace") {
            cl.trace = true;
        } else if (arg == "--print-defaults") {
            cl.printDefaults = true;
        } else if (arg == "--status") {
            cl.status = true;
        } else if (arg == "--json") {
            cl.json = true;
        } else if (arg == "--sim-plugged") {
            cl.battery.simPlugged = true;
        } else if (arg == "--script" || arg == "--home" || arg == "--resources" || arg == "--model" ||
                   arg == "--machine" || arg == "--os-version" || arg == "--set-default" || arg == "--battery" ||
                   arg == "--music" || arg == "--pictures" || arg == "--dmi") {
            // These options share one branch because each takes free text; the tests below sort
            // the text into its field.
            auto text = value("a value");
            if (!text) return std::nullopt;
            // The other options of this branch accept an empty text here, --music and --machine
            // among them.
            const bool namesAFile =
                arg == "--script" || arg == "--home" || arg == "--resources" || arg == "--pictures" || arg == "--dmi";
            if (text->empty() && namesAFile) {
                *error = arg + " needs a name, not an empty text";
                return std::nullopt;
            }
            if (arg == "--script") cl.script = *text;
            if (arg == "--home") cl.home = *text;
            if (arg == "--resources") cl.resources = *text;
            if (arg == "--music") cl.music = *text;
            if (arg == "--pictures") cl.pictures = *text;
            if (arg == "--model") cl.model = *text;
            if (arg == "--machine") cl.machine = *text;
            if (arg == "--os-version") cl.osVersion = *text;
            // One folder serves two readers: cl.dmi gives the place of machine-info, and the
            // battery options carry the same folder for the firmware's name.
            if (arg == "--dmi") cl.dmi = cl.battery.dmiFolder = *text;
            // May be given several times; the settings are kept in command-line order. For the
            // options above, the last one given wins.
            if (arg == "--set-default") cl.setDefaults.push_back(*text);
            if (arg == "--battery") {
                batteryChosen = true;
                cl.battery.kind = *text;
                // "sysfs:/tmp/bat" becomes the kind "sysfs" with the folder "/tmp/bat", the text
                // after the six characters of the prefix. A plain "sysfs" has no colon and leaves
                // the folder as it was.
                if (text->rfind("sysfs:", 0) == 0) {
                    cl.battery.kind = "sysfs";
                    cl.battery.sysfsFolder = text->substr(6);
                    if (cl.battery.sysfsFolder.empty()) {
                        *error = "--battery sysfs:DIR needs a folder";
                        return std::nullopt;
                    }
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
        } else if (arg == "--network") {
            cl.networkUp = either("up", "down");
            // Tests whether a word was accepted, not which one: "down" is a present value of false
            // and passes.
            if (!cl.networkUp) return std::nullopt;
        } else if (arg == "--tray") {
            cl.trayHostPresent = either("present", "absent");
            if (!cl.trayHostPresent) return std::nullopt;
        } else if (const NumberOption* option = numberOption(arg)) {
            auto n = number(option->min, option->max, option->meaning);
            if (!n) return std::nullopt;
            option->set(cl, *n);
        } else if (arg == "--seed") {
            auto text = value("a number");
            if (!text) return std::nullopt;
            // Parsed apart from the table's numbers because a double cannot hold every 64-bit
            // whole number exactly.
            auto n = parseUnsignedNumber(*text);
            if (!n) {
                *error = "--seed needs a whole number from 0 to 18446744073709551615, not \"" + *text + "\"";
                return std::nullopt;
            }
            cl.seed = *n;
        } else {
            *error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    if (cl.script && !cl.headless) {
        *error = "--script needs --headless";
        return std::nullopt;
    }
    // Presence is what counts: "--network down" needs --headless just as "--network up" does.
    if (cl.networkUp && !cl.headless) {
        *error = "--network needs --headless";
        return std::nullopt;
    }
    if (cl.trayHostPresent && !cl.headless) {
        *error = "--tray needs --headless (a window finds the desktop's tray itself)";
        return std::nullopt;
    }
    if (cl.json && !cl.status) {
        *error = "--json needs --status";
        return std::nullopt;
    }
    // The status reads the battery and the store as they are, and nothing else runs.
    if (cl.status && (cl.headless || cl.script || cl.printDefaults || !cl.setDefaults.empty() || cl.background)) {
        *error = "--status cannot go with --headless, --script, --print-defaults, --set-default or --background";
        return std::nullopt;
    }
    // A headless run is driven by its script, so its battery is scripted unless chosen.
    if (cl.headless && !batteryChosen) cl.battery.kind = "script";
    // Its time moves only as the script says: a battery folder is read on that time alone.
    cl.battery.sysfsTimerOnly = cl.headless;
    return cl;
}

}  // namespace zvp
