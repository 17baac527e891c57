// The rate-this-application prompt. It is told of each launch, counts the
// launches of the running version and, from the sixth launch of a version
// and more than two days after its first, asks the user once per launch to
// rate the program, while the network is reachable and the user has neither
// rated nor declined this version. An update starts the counts again.
//
// The launch check runs on a thread of its own (asking whether the network
// is reachable can block) and writes the settings store from there; the
// prompt and its answers run on the main thread. "Now" is the program's
// clock, read on the main thread when the launch is announced, so headless
// runs on a virtual clock see the days pass as their script says.
//
// It keeps its values in the settings store under keys of its own (below).
//
// Thread contract: every member on the main thread. The destructor waits for
// a check under way. The prompt must outlive the window that can press the
// alert's buttons.
#pragma once

#include "platform/foundation/LoopLink.h"
#include "platform/ui/AlertView.h"

#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace zvp {

class NetworkReachability;
class RunLoop;
class UiContext;
class UrlOpener;
class UserDefaults;

namespace ratingKey {
inline constexpr const char* trackedVersion = "rating_prompt_tracked_version";  // text
inline constexpr const char* firstUseDate = "rating_prompt_first_use_date";      // Unix seconds, whole
inline constexpr const char* launchCount = "rating_prompt_launch_count";         // launches of the version
inline constexpr const char* rated = "rating_prompt_rated";                      // 1 once rated
inline constexpr const char* declined = "rating_prompt_declined";                // 1 once declined
}  // namespace ratingKey

struct RatingPromptOptions {
    std::string applicationName;               // shown in the prompt
    std::string version;                       // the version the counts belong to
    std::optional<std::string> reviewPageUrl;  // where "Rate" goes; without it launches are counted, never asked
};

class RatingPrompt final : public AlertViewDelegate {
public:
    static constexpr double kSecondsUntilPrompt = 172800;  // two days after the version's first launch
    static constexpr long long kLaunchesBeforePrompt = 5;  // the sixth launch is the first that asks
    // The count stops here; a stored count beyond (or below 0), edited or
    // damaged, is read as the nearest end, so adding a launch cannot overflow.
    static constexpr long long kMostLaunchesCounted = 1'000'000'000;

    // Everything given outlives the prompt; network is asked from the check's thread.
    RatingPrompt(RunLoop& loop, UserDefaults& store, UiContext& ui, UrlOpener& opener,
                 const NetworkReachability& network, RatingPromptOptions options);
    ~RatingPrompt() override;
    RatingPrompt(const RatingPrompt&) = delete;
    RatingPrompt& operator=(const RatingPrompt&) = delete;

    // One launch of the program: starts the launch check on its own thread.
    void appLaunched();
    // Waits for the launch check under way; its prompt, when due, shows at
    // the loop's next turn. For headless runs, whose scripts must see the
    // same screen every time.
    void finishCheck();

    // The prompt's buttons: 0 "No, Thanks", 1 "Rate - ...", 2 "Remind me later".
    void alertViewClickedButtonAtIndex(AlertView& alert, int buttonIndex) override;

private:
    void check(double now);  // the check's thread
    void showPrompt();       // main thread

    UserDefaults& store_;
    UiContext& ui_;
    UrlOpener& opener_;
    const NetworkReachability& network_;
    const RatingPromptOptions options_;

    std::weak_ptr<AlertView> prompt_;  // the prompt while it shows
    std::thread check_;                // the launch check under way, if any
    LoopLink link_;                    // carries the decision to show back to the main thread
};

}  // namespace zvp
