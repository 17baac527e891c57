// The settings screen driven by taps, as a user changes the settings: the
// digit colour and size, sound effects, the wheel's icons, the two alarm
// modes, the volume slider and a sound chosen on the sounds panel. Each
// change is one durable write, acknowledged by the line the script's
// `device` command prints right after the tap that made it.
#include "HomeWriter.h"

#include "app/SettingsKeys.h"

#include <cmath>

namespace zvp::testing {

namespace {

constexpr const char* kMarker = "{\"batteryLevel\"";

class SettingsTapWriter final : public HomeWriter {
public:
    std::string name() const override { return "settings taps"; }

    Attempt plan(const SettingsModel& now, std::mt19937& random) override {
        Attempt attempt;
        attempt.args = {"--headless", "--script",     "-",       "--level", "0.6",        "--state",
                        "unplugged",  "--os-version", "4.2",     "--music", "/nonexistent/zvp-music",
                        "--network",  "down"};
        attempt.stepDone = kMarker;
        attempt.anyValue = headlessStartUnpredictableKeys();
        const std::vector<Changes> start = headlessStartSteps(now);
        const Changes& firstLaunch = start.front();
        auto value = [&](const char* key) -> int64_t {
            if (auto it = firstLaunch.find(key); it != firstLaunch.end()) return std::get<int64_t>(it->second);
            const auto v = now.certain(key);
            return v && std::holds_alternative<int64_t>(*v) ? std::get<int64_t>(*v) : 0;
        };
        // What the program holds once started, as the taps will change it.
        const bool hintDue = startsAsFirstLaunch(now) || now.certain(key::showHowToFasterLoading) == StoredValue(int64_t(1));
        // A stored value out of its range is held as its first-launch value.
        auto within = [](int64_t v, int64_t low, int64_t high, int64_t otherwise) {
            return v >= low && v <= high ? v : otherwise;
        };
        int64_t white = value(key::percentageIsColorWhite), size = within(value(key::percentFontSize), 1, 3, 2);
        int64_t soundFx = value(key::soundFx), icons = value(key::showIcons);
        int64_t rapid = within(value(key::rapidChargeAlarmOffOnRepeat), 0, 2, 0);
        int64_t full = within(value(key::fullChargeAlarmOffOnRepeat), 0, 2, 1);
        int64_t volume = within(value(key::alarmVol), 1, 10, 5);
        int64_t soundNum = within(value(key::alarmSoundNumber), 0, 15, 0);
        float sliderValue = float(volume);
        const int64_t usesSound = value(key::alarmUsesSoundFile);

        std::string script = "wait 3\n";
        if (hintDue) script += "alert 0\n";
        for (const Changes& written : start) {  // done by the time the script runs: one line for each
            script += "device\n";
            attempt.steps.push_back(written);
        }
        auto step = [&](const std::string& commands, Changes changes) {
            script += commands + "device\n";
            attempt.steps.push_back(std::move(changes));
        };
        // Built on the first visit, the screen shows the alarm sound and
        // stores it as the program holds it; a chosen song is said to be
        // gone from the empty library.
        step(usesSound == 0 ? "tap 132 455\nalert 0\n" : "tap 132 455\n",
             {{key::alarmUsesSoundFile, usesSound}, {key::alarmSoundNumber, soundNum}});
        const int taps = 1 + int(random() % 6);
        for (int t = 0; t < taps; ++t) {
            switch (random() % 8) {
                case 0:
                    white = white != 1 ? 1 : 0;
                    step("tap 247 61\n", {{key::percentageIsColorWhite, white}});
                    break;
                case 1:
                    size = size % 3 + 1;
                    step("tap 247 100\n", {{key::percentFontSize, size}});
                    break;
                case 2:
                    soundFx = soundFx != 1 ? 1 : 0;
                    step("tap 247 137\n", {{key::soundFx, soundFx}});
                    break;
                case 3:
                    icons = icons == 0 ? 1 : 0;
                    step("tap 247 175\n", {{key::showIcons, icons}});
                    break;
                case 4:
                    rapid = (rapid + 1) % 3;
                    step("tap 220 350\n", {{key::rapidChargeAlarmOffOnRepeat, rapid}});
                    break;
                case 5:
                    full = (full + 1) % 3;
                    step("tap 220 385\n", {{key::fullChargeAlarmOffOnRepeat, full}});
                    break;
                case 6: {
                    // A tap on the track away from the thumb brings it there:
                    // halfway between two steps, so that the step is certain.
                    const int64_t to = 1 + int64_t(random() % 10);
                    const float target = to == 10 ? 10.0f : float(to) + 0.5f;
                    if (std::fabs(trackX(target) - trackX(sliderValue)) <= 21) break;  // it would grab the thumb
                    sliderValue = target;
                    volume = to;
                    step("tap " + std::to_string(87 + trackX(target)) + " 314\n", {{key::alarmVol, volume}});
                    break;
                }
                case 7: {
                    // The sounds panel: opening it makes the built-in sounds the
                    // choice, the wheel stores the sound it stops on, save closes it.
                    step("tap 180 265\n", {{key::alarmUsesSoundFile, int64_t(1)}, {key::alarmSoundNumber, soundNum}});
                    const int64_t to = (soundNum + 1 + int64_t(random() % 15)) % 16;
                    soundNum = to;
                    step("select soundsPickerView " + std::to_string(to) + "\nwait 0.7\n",
                         {{key::alarmSoundNumber, soundNum}});
                    script += "tap 160 222\n";
                    break;
                }
            }
        }
        attempt.input = script + "quit\n";
        return attempt;
    }

private:
    // The slider's thumb centre for a value, in the slider's 140 points:
    // its 28-point thumb travels 112 points for 1 to 10.
    static float trackX(float value) { return 14 + (value - 1) / 9 * 112; }
};

const bool registered = registerHomeWriter([] { return std::make_unique<SettingsTapWriter>(); });

}  // namespace

}  // namespace zvp::testing
