// A headless start of the program: on a store of another layout (or none)
// it writes the first-launch settings in one transaction, and otherwise
// only reads them. Its first screen refresh then stores the level it shows
// unplugged (a random add-on, the clock's time) and that the faster-loading
// hint has been shown; every start also counts one launch for the rating
// prompt in the same store. Acknowledged by exit status 0 after its script's quit.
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
        attempt.steps = headlessStartSteps(now);
        attempt.anyValue = headlessStartUnpredictableKeys();
        return attempt;
    }
};

const bool registered = registerHomeWriter([] { return std::make_unique<HeadlessStartWriter>(); });

}  // namespace

}  // namespace zvp::testing
