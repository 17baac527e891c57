#include "app/RatingPrompt.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/UiContext.h"

#include <algorithm>
#include <vector>

namespace zvp {

namespace {
enum Button { kNoThanks = 0, kRate = 1, kRemindMeLater = 2 };

// The counts and answers go on in memory whatever this commit does: a store
// that cannot keep them has said why, once, in the log.
void save(UserDefaults& store) { (void)store.synchronize(); }
}  // namespace

RatingPrompt::RatingPrompt(RunLoop& loop, UserDefaults& store, UiContext& ui, UrlOpener& opener,
                           const NetworkReachability& network, RatingPromptOptions options)
    : store_(store), ui_(ui), opener_(opener), network_(network), options_(std::move(options)), link_(loop) {}

RatingPrompt::~RatingPrompt() { finishCheck(); }

void RatingPrompt::appLaunched() {
    finishCheck();
    const double now = link_.loop().clock().wallSeconds();
    check_ = std::thread([this, now] { check(now); });
}

void RatingPrompt::finishCheck() {
    if (check_.joinable()) check_.join();
}

void RatingPrompt::check(double now) {
    const std::string& current = options_.version;
    if (!store_.hasKey(ratingKey::trackedVersion)) store_.setObject(current, ratingKey::trackedVersion);

    if (store_.stringForKey(ratingKey::trackedVersion).value_or("") != current) {
        // An update: the counts start again with this launch.
        store_.setObject(current, ratingKey::trackedVersion);
        store_.setInteger(static_cast<int64_t>(now), ratingKey::firstUseDate);
        store_.setInteger(1, ratingKey::launchCount);
        store_.setInteger(0, ratingKey::rated);
        store_.setInteger(0, ratingKey::declined);
        save(store_);
        return;
    }

    int64_t firstUse = store_.integerForKey(ratingKey::firstUseDate);
    if (firstUse == 0) {
        firstUse = static_cast<int64_t>(now);
        store_.setInteger(firstUse, ratingKey::firstUseDate);
    }
    const int64_t counted = std::clamp<int64_t>(store_.integerForKey(ratingKey::launchCount), 0, kMostLaunchesCounted);
    const int64_t launches = std::min<int64_t>(counted + 1, kMostLaunchesCounted);
    store_.setInteger(launches, ratingKey::launchCount);

    // The network is asked last: it is the one question that can take a while.
    const bool due = now - static_cast<double>(firstUse) > kSecondsUntilPrompt && launches > kLaunchesBeforePrompt &&
                     store_.integerForKey(ratingKey::rated) == 0 && store_.integerForKey(ratingKey::declined) == 0 &&
                     options_.reviewPageUrl && network_.isReachable();
    if (due) link_.post([this] { showPrompt(); });
    save(store_);
}

void RatingPrompt::showPrompt() {
    if (!prompt_.expired()) return;
    const std::string& name = options_.applicationName;
    auto alert = std::make_shared<AlertView>(
        ui_, "Rate - " + name,
        "If you enjoy using " + name +
            ", would you mind taking a moment to rate it? It won't take more than a minute. Thanks for your support!",
        this, std::vector<std::string>{"No, Thanks", "Rate - " + name, "Remind me later"});
    // Return rates; Escape puts the question off, as closing a window would.
    alert->setKeyButtons(kRate, kRemindMeLater);
    prompt_ = alert;
    alert->show();
}

void RatingPrompt::alertViewClickedButtonAtIndex(AlertView&, int buttonIndex) {
    switch (buttonIndex) {
        case kNoThanks:
            store_.setInteger(1, ratingKey::declined);
            break;
        case kRate:
            // Marked rated only when the page could be opened: a user who
            // wanted to rate and saw nothing happen is asked again.
            if (options_.reviewPageUrl && opener_.open(*options_.reviewPageUrl))
                store_.setInteger(1, ratingKey::rated);
            else
                consoleLog("rating prompt: the review page could not be opened");
            break;
        case kRemindMeLater:
        default:
            break;
    }
    save(store_);
}

}  // namespace zvp
