// What the program traces (one line per platform effect) while some work
// runs, captured from standard output.
#pragma once

#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace zvp::testing {

inline std::string traceOf(const std::function<void()>& work) {
    trace::setEnabled(true);
    ::testing::internal::CaptureStdout();
    work();
    trace::setEnabled(false);
    return ::testing::internal::GetCapturedStdout();
}

// The traced lines, without their "trace " prefix.
inline std::vector<std::string> tracedLines(const std::function<void()>& work) {
    std::istringstream text(traceOf(work));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        if (line.rfind("trace ", 0) == 0) lines.push_back(line.substr(6));
    return lines;
}

}  // namespace zvp::testing
