// A headless start of the program: on a store of another layout (or none)
// it writes the first-launch settings in one transaction, and otherwise
// only reads. Acknowledged by exit status 0 after its script's quit.
#include "HomeWriter.h"

namespace zvp::testing {

namespace {

class HeadlessStartWriter final : public HomeWriter {
public:
    std::string name() const override { return "headless start"; }

    Attempt plan(const SettingsModel& now, std::mt19937&) override {
        Attempt attempt;
        attempt.args = {"--headless", "--script", "-"};
        attempt.input = "wait 2\nquit\n";
        attempt.steps.push_back(startsAsFirstLaunch(now) ? firstLaunchSettings() : Changes{});
        return attempt;
    }
};

const bool registered = registerHomeWriter([] { return std::make_unique<HeadlessStartWriter>(); });

}  // namespace

}  // namespace zvp::testing
