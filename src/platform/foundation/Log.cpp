/*
 * Writes diagnostics to standard error and traces to standard output under one shared mutex, so
 * lines from different threads do not mix, and flushes after each line.
 */
#include "platform/foundation/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace zvp {

namespace {
std::mutex outputMutex;
std::atomic<bool> tracing{false};
}  // namespace

void consoleLog(const std::string& line) {
    std::lock_guard lock(outputMutex);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

namespace trace {
void setEnabled(bool enabled) { tracing = enabled; }
bool enabled() { return tracing; }
void emit(const std::string& line) {
    // Tested before locking, so a switched-off trace costs one atomic read.
    if (!tracing) return;
    std::lock_guard lock(outputMutex);
    std::fprintf(stdout, "trace %s\n", line.c_str());
    std::fflush(stdout);
}
}  // namespace trace

}  // namespace zvp
