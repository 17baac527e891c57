// A headless run that imports a picture as a custom theme on the theme
// screen and saves it: the theme file is written whole under a hidden name
// and linked to the first free IMAGE_nnnn.PNG, then the skin and its row
// are stored. Killed at any moment, the home must never list half a theme:
// every IMAGE_nnnn.PNG of Documents reads back as a whole 272 x 143 picture.
// Acknowledged by exit status 0 after its script's quit.
#include "HomeWriter.h"

#include "app/SettingsKeys.h"
#include "platform/images/ImageDecoder.h"
#include "platform/images/ThemeFolder.h"

namespace zvp::testing {

namespace {

class ThemeImportWriter final : public HomeWriter {
public:
    std::string name() const override { return "theme import"; }

    Attempt plan(const SettingsModel& now, std::mt19937&) override {
        Attempt attempt;
        attempt.args = {"--headless", "--script", "-", "--os-version", "12", "--level", "0.6"};
        attempt.input = std::string("wait 3\n") + (showsFasterLoadingHint(now) ? "alert 0\n" : "") +
                        "tap 80 455\nwait 2.5\n"     // the theme screen
                        "tap 250 190\nwait 0.5\n"    // Import
                        "pick-image " ZVP_TEST_RESOURCES "/tropical_beach_skin.png\nwait 0.5\n"
                        "tap 236 431\nwait 1\n"      // Choose
                        "tap 60 190\nwait 1\nquit\n";  // Save
        attempt.steps = headlessStartSteps(now);
        attempt.steps.push_back({{key::skinRowSelected, std::string("0")}});  // a new theme is the first row
        attempt.anyValue = headlessStartUnpredictableKeys();
        attempt.anyValue.insert(key::skinFileInUse);  // the first free number's file
        return attempt;
    }

    std::vector<std::string> checkHome(const std::filesystem::path& home) override {
        std::vector<std::string> problems;
        for (const std::filesystem::path& theme : listThemeFiles(home / "Documents")) {
            const ImageResult read = readImageFile(theme);
            if (!read.ok())
                problems.push_back(theme.string() + " is listed but is no whole picture: " + read.error.message);
            else if (read.image.width != 272 || read.image.height != 143)
                problems.push_back(theme.string() + " is " + std::to_string(read.image.width) + " x " +
                                   std::to_string(read.image.height));
        }
        return problems;
    }
};

const bool registered = registerHomeWriter([] { return std::make_unique<ThemeImportWriter>(); });

}  // namespace

}  // namespace zvp::testing
