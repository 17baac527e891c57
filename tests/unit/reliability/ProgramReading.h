// The battery reading the real program reports: a headless run with the
// given battery options whose script asks the device once and quits, or
// the status from the shell.
#pragma once

#include "ChildProcess.h"

#include "platform/device/BatterySource.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace zvp::testing {

struct ProgramReading {
    int status = -1;                      // exit status, -1 when it crashed or was killed
    std::optional<BatteryReading> reading;  // what the device command printed
    std::string errors;                   // standard error
};

namespace detail {
// Runs the program with args and input; the exit status, standard output and standard error.
inline ProgramReading run(const std::vector<std::string>& args, const std::string& input, const std::string& home,
                          std::string* output) {
    const std::string errorFile = home + ".stderr";
    std::remove(errorFile.c_str());
    ChildProcess child(ZVP_TEST_BINARY, args, input, errorFile);
    ProgramReading result;
    if (child.wait() == ChildProcess::End::Exited) result.status = child.exitStatus();
    *output = child.output();
    std::ifstream in(errorFile);
    std::stringstream text;
    text << in.rdbuf();
    result.errors = text.str();
    return result;
}
}  // namespace detail

inline ProgramReading readingOfProgram(const std::vector<std::string>& batteryArgs, const std::string& home) {
    std::vector<std::string> args = {"--headless", "--home", home, "--script", "-"};
    args.insert(args.end(), batteryArgs.begin(), batteryArgs.end());
    std::string output;
    ProgramReading result = detail::run(args, "device\nquit\n", home, &output);
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        float level = 0;
        int state = 0;
        if (std::sscanf(line.c_str(), "{\"batteryLevel\": %f, \"batteryState\": %d}", &level, &state) == 2 &&
            state >= 0 && state <= 3)
            result.reading = BatteryReading{level, static_cast<BatteryState>(state)};
    }
    return result;
}

// The battery reading `--status --json` reports with the given battery
// options: none when it printed none (no battery to read: exit status 1).
inline ProgramReading readingOfStatus(const std::vector<std::string>& batteryArgs, const std::string& home) {
    std::vector<std::string> args = {"--status", "--json", "--home", home};
    args.insert(args.end(), batteryArgs.begin(), batteryArgs.end());
    std::string output;
    ProgramReading result = detail::run(args, "", home, &output);
    const auto fraction = output.find("\"levelFraction\": ");
    const auto state = output.find("\"state\": \"");
    if (fraction == std::string::npos || state == std::string::npos) return result;
    BatteryReading reading;
    const char* level = output.c_str() + fraction + 17;
    if (std::string_view(level, 4) != "null") reading.level = std::strtof(level, nullptr);
    const std::string name = output.substr(state + 10, output.find('"', state + 10) - state - 10);
    const char* names[] = {"unknown", "unplugged", "charging", "full"};
    for (int s = 0; s < 4; ++s)
        if (name == names[s]) reading.state = static_cast<BatteryState>(s);
    result.reading = reading;
    return result;
}

}  // namespace zvp::testing
