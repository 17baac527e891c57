// --set-default with one to three settings: each a durable write of its own,
// all acknowledged by exit status 0. Now and then the layout version is set
// to an older one, so that the next start writes the first-launch settings.
#include "HomeWriter.h"

#include "app/SettingsKeys.h"

namespace zvp::testing {

namespace {

class SetDefaultWriter final : public HomeWriter {
public:
    std::string name() const override { return "--set-default"; }
    bool startsTheProgram() const override { return false; }  // the store tool only

    Attempt plan(const SettingsModel& now, std::mt19937& random) override {
        Attempt attempt;
        const auto& keys = settingKeys();
        const int count = 1 + int(random() % 3);
        bool firstLaunch = startsAsFirstLaunch(now);
        for (int n = 0; n < count; ++n) {
            const SettingKey& k = keys[random() % keys.size()];
            const StoredValue value = valueFor(k, random);
            Changes step = firstLaunch ? firstLaunchSettings() : Changes{};
            step[k.key] = value;
            firstLaunch = k.key == std::string(key::zvpVersion) && std::get<std::string>(value) != "5.5";
            attempt.args.push_back("--set-default");
            attempt.args.push_back(std::string(k.key) + "=" + text(value));
            attempt.steps.push_back(step);
        }
        return attempt;
    }

private:
    static std::string text(const StoredValue& v) {
        if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
        return std::get<std::string>(v);
    }

    static StoredValue valueFor(const SettingKey& k, std::mt19937& random) {
        if (k.range) {
            std::uniform_int_distribution<int64_t> pick(k.range->min, k.range->max);
            const int64_t n = pick(random);
            if (k.kind == SettingKind::Text) return std::to_string(n);
            return n;
        }
        if (k.key == std::string(key::zvpVersion)) return std::string(random() % 4 == 0 ? "5.4" : "5.5");
        const char* texts[] = {"neon_green_skin.png", "blue_skin.png", "Morning Song", "na", "caf\xc3\xa9 \xe2\x98\x95",
                               "a longer title with = signs = in it"};
        return std::string(texts[random() % std::size(texts)]) + (random() % 2 ? "" : std::to_string(random() % 1000));
    }
};

const bool registered = registerHomeWriter([] { return std::make_unique<SetDefaultWriter>(); });

}  // namespace

}  // namespace zvp::testing
