// `zelvora-pro --history`: the battery's level as the program sampled it,
// for the shell and for scripts. Reads the settings store read-only (its
// samples, as a window or a headless run wrote them); writes nothing, asks
// no battery and starts no window, no sound and no thread.
#pragma once

#include "platform/foundation/LevelHistory.h"

#include <string>
#include <vector>

namespace zvp {

struct AppPaths;
struct CommandLine;

// One line a sample, oldest first: "2026-11-01 14:02:00  42.0 %  charging"
// (local time); "no samples" when there are none.
std::string historyText(const std::vector<LevelSample>& samples);
// "time,level,state" and a row a sample: Unix seconds, the level to a tenth,
// the state's name.
std::string historyCsv(const std::vector<LevelSample>& samples);
// {"from":…,"to":…,"samples":[{"time":…,"level":…,"state":"charging"},…]}.
std::string historyJson(const std::vector<LevelSample>& samples, double from, double to);

// --history [--json|--csv] [--since 24h|7d], at --now or the real clock's
// now: prints the samples; 0, or 1 with a message when standard output failed.
int runHistory(const CommandLine& cl, const AppPaths& paths);

}  // namespace zvp
