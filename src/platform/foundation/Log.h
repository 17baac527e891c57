// Console output. consoleLog() writes the program's free-text diagnostic lines
// to standard error exactly as given. Trace lines (--trace) go to standard
// output, one per platform effect, for the headless driver and its tests.
#pragma once

#include <string>

namespace zvp {

void consoleLog(const std::string& line);

namespace trace {
void setEnabled(bool enabled);
bool enabled();
// Prints "trace <line>" on standard output when tracing is on. Thread-safe.
void emit(const std::string& line);
}  // namespace trace

}  // namespace zvp
