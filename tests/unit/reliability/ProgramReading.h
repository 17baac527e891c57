// The battery reading the real program reports: a headless run with the
// given battery options whose script asks the device once and quits.
#pragma once

#include "ChildProcess.h"

#include "platform/device/BatterySource.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace zvp::testing {

struct ProgramReading {
    int status = -1;                      // exit status, -1 when it crashed or was killed
    std::optional<BatteryReading> reading;  // what the device command printed
    std::string errors;                   // standard error
};

inline ProgramReading readingOfProgram(const std::vector<std::string>& batteryArgs, const std::string& home) {
    std::vector<std::string> args = {"--headless", "--home", home, "--script", "-"};
    args.insert(args.end(), batteryArgs.begin(), batteryArgs.end());
    const std::string errorFile = home + ".stderr";
    std::remove(errorFile.c_str());
    ChildProcess child(ZVP_TEST_BINARY, args, "device\nquit\n", errorFile);
    ProgramReading result;
    if (child.wait() == ChildProcess::End::Exited) result.status = child.exitStatus();
    std::istringstream lines(child.output());
    for (std::string line; std::getline(lines, line);) {
        float level = 0;
        int state = 0;
        if (std::sscanf(line.c_str(), "{\"batteryLevel\": %f, \"batteryState\": %d}", &level, &state) == 2)
            result.reading = BatteryReading{level, state};
    }
    std::ifstream in(errorFile);
    std::stringstream text;
    text << in.rdbuf();
    result.errors = text.str();
    return result;
}

}  // namespace zvp::testing
