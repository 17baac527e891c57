/*
 * Prints the stored battery samples of a time window as text, CSV or JSON. runHistory opens the
 * settings store, takes the samples from the window's start up to now, and has one of three
 * formatters build the whole output as a string before any of it is written. The formatters keep
 * the order of the samples they are given.
 */
#include "app/HistoryReport.h"

#include "app/CommandLine.h"
#include "platform/device/BatteryState.h"
#include "platform/foundation/BatteryHistoryStore.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace zvp {

namespace {

const char* stateName(const LevelSample& sample) {
    return batteryStateName(BatteryState(sample.stateNumber));
}

std::string tenths(double level) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", level);
    return text;
}

}  // namespace

std::string historyText(const std::vector<LevelSample>& samples) {
    // This format alone says that nothing was found; CSV then has just its header line and JSON an
    // empty samples array.
    if (samples.empty()) return "no samples\n";
    const DateFormatter formatter("yyyy-MM-dd HH:mm:ss");
    std::string text;
    for (const LevelSample& s : samples) {
        char level[16];
        // Width 5 fits 100.0, so 42.0 gets a leading space and the columns line up.
        std::snprintf(level, sizeof level, "%5.1f", double(s.percent));
        text += formatter.stringFromDate(s.unixTime) + "  " + level + " %  " + stateName(s) + "\n";
    }
    return text;
}

std::string historyCsv(const std::vector<LevelSample>& samples) {
    std::string text = "time,level,state\n";
    for (const LevelSample& s : samples)
        text += std::to_string(int64_t(std::floor(s.unixTime))) + "," + tenths(s.percent) + "," + stateName(s) + "\n";
    return text;
}

std::string historyJson(const std::vector<LevelSample>& samples, double from, double to) {
    Json list = Json::array();
    for (const LevelSample& s : samples) {
        Json sample = Json::object();
        sample.add("time", int64_t(std::floor(s.unixTime)));
        // The level is widened from float: 42.3 becomes about 42.299999, and rounding ten times
        // that to 423 and dividing by 10 gives the double nearest 42.3 again.
        sample.add("level", std::round(double(s.percent) * 10) / 10);
        sample.add("state", stateName(s));
        list.push(std::move(sample));
    }
    Json object = Json::object();
    object.add("from", int64_t(std::floor(from)));
    object.add("to", int64_t(std::floor(to)));
    object.add("samples", std::move(list));
    return object.dump() + "\n";
}

int runHistory(const CommandLine& cl, const AppPaths& paths) {
    // Read-only, as --status reads it: nothing is created or changed.
    const std::unique_ptr<UserDefaults> store = UserDefaults::open(paths.storeFile, StoreOptions::forReport());

    const double now = cl.now.value_or(RealClock().wallSeconds());
    const double from = now - cl.historySeconds;
    const std::vector<LevelSample> samples = BatteryHistoryStore(*store).samples(from, now);
    // JSON wins when both flags are set.
    const std::string text = cl.json  ? historyJson(samples, from, now)
                             : cl.csv ? historyCsv(samples)
                                      : historyText(samples);
    std::fputs(text.c_str(), stdout);
    // Flushing here brings a write error, such as a full disk, to light while the exit status can
    // still report it.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "zelvora-pro: cannot write standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

}  // namespace zvp
