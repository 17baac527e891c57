// The rating prompt over a series of launches on a virtual clock: when it
// asks, what its three answers keep, and how an update starts it over.
#include "app/RatingPrompt.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/UiContext.h"
#include "platform/ui/View.h"
#include "unit/services/ServicesTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace zvp;
using namespace zvp::testing;

namespace {

constexpr double kDay = 86400;
constexpr const char* kReviewPage =
    "https://store.example.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews?id=42&onlyLatestVersion=true"
    "&pageNumber=0&sortOrdering=1&type=Purple+Software";

// How the program is started.
struct Launch {
    std::string version = "5.6";
    bool networkUp = true;
    std::optional<std::string> reviewPage = kReviewPage;
};

// The clock, the store and the UI last for a whole test, while launch() builds the network and the
// prompt anew, so what one launch knows of earlier ones comes from the store. Members are
// destroyed in reverse order, so the prompt goes before everything it was given.
class RatingPromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        layer->setUiContext(&ui);
        ui.alerts.setHost(layer);
    }

    // One start of the program at the clock's time: a new prompt hears of
    // the launch; true when it asks.
    bool launch(const Launch& how = Launch()) {
        // An alert left up by the launch before would otherwise be taken for this one's question.
        ui.alerts.removeAll();
        network = std::make_unique<NetworkReachability>(how.networkUp);
        prompt = std::make_unique<RatingPrompt>(loop, *store, ui, opener, *network,
                                                RatingPromptOptions{"Zelvora Elite", how.version, how.reviewPage});
        prompt->appLaunched();
        // The check is finished and the loop's pending work run before the alerts are looked at,
        // so the result belongs to this launch.
        prompt->finishCheck();
        loop.runPending();
        return ui.alerts.front() != nullptr;
    }

    // Launches at the clock's time until one asks; how many it took.
    int launchesUntilAsked(int most, const Launch& how = Launch()) {
        // Every try is a real launch and adds to the stored count, also when none asks and the
        // result is 0.
        for (int n = 1; n <= most; ++n)
            if (launch(how)) return n;
        return 0;
    }

    void press(int button) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(ui.alerts.front(), nullptr);
        ui.alerts.front()->pressButton(button);
    }

    int64_t stored(const char* key) { return store->integerForKey(key); }

    TempFolder home;
    // Time is moved by loop.advanceBy, so days pass without waiting. The loop is built on this
    // clock and the UI on the loop, so the three must stay in this order.
    VirtualClock clock{1'766'000'000.0};
    RunLoop loop{clock};
    UiContext ui{loop, ZVP_TEST_RESOURCES};
    std::shared_ptr<View> layer = std::make_shared<View>(Rect{0, 0, 320, 480});
    std::unique_ptr<UserDefaults> store = UserDefaults::open(home / "settings.sqlite");
    UrlOpener opener{UrlOpener::Mode::TraceOnly};
    std::unique_ptr<NetworkReachability> network;
    std::unique_ptr<RatingPrompt> prompt;
};

TEST_F(RatingPromptTest, AsksFromTheSixthLaunchOfAVersionOnceMoreThanTwoDaysHavePassed) {
    const double firstLaunch = clock.wallSeconds();
    EXPECT_FALSE(launch());
    EXPECT_EQ(stored(ratingKey::firstUseDate), static_cast<int64_t>(firstLaunch));
    // Three days are past the limit, so from here the launch count alone decides.
    loop.advanceBy(3 * kDay);
    // The launch above was the first, so the five counted here are launches two to six.
    EXPECT_EQ(launchesUntilAsked(10), 5) << "the sixth launch is the first that asks";
    EXPECT_EQ(stored(ratingKey::launchCount), 6);

    const auto alert = ui.alerts.front();
    EXPECT_EQ(alert->title(), "Rate - Zelvora Elite");
    EXPECT_EQ(alert->message(),
              "If you enjoy using Zelvora Elite, would you mind taking a moment to rate it? It won't take more than "
              "a minute. Thanks for your support!");
    // The order matters: press() takes a button's position in this list.
    EXPECT_EQ(alert->buttons(), (std::vector<std::string>{"No, Thanks", "Rate - Zelvora Elite", "Remind me later"}));
}

TEST_F(RatingPromptTest, TwoDaysExactlyAreNotEnoughAndTheLaunchesStillCount) {
    // Eight launches are already more than the six needed, so only the time holds the question
    // back.
    for (int n = 0; n < 8; ++n) EXPECT_FALSE(launch());
    // The limit itself does not ask; one second beyond it does.
    loop.advanceBy(RatingPrompt::kSecondsUntilPrompt);
    EXPECT_FALSE(launch());
    loop.advanceBy(1);
    EXPECT_TRUE(launch());
    // Eight launches, one at the limit and one after it make ten: a launch that may not ask is
    // counted too.
    EXPECT_EQ(stored(ratingKey::launchCount), 10);
}

TEST_F(RatingPromptTest, NeverAsksWhileTheNetworkIsDownOrWithoutAReviewPage) {
    launch();
    loop.advanceBy(3 * kDay);
    Launch offline;
    offline.networkUp = false;
    Launch nowhereToRate;
    nowhereToRate.reviewPage = std::nullopt;
    EXPECT_EQ(launchesUntilAsked(5, offline), 0);
    EXPECT_EQ(launchesUntilAsked(5, nowhereToRate), 0);
    // One launch, five offline and five without a page: 1 + 5 + 5 = 11.
    EXPECT_EQ(stored(ratingKey::launchCount), 11);
    // Count and days were reached long ago, so the first launch with both network and page asks at
    // once.
    EXPECT_TRUE(launch());
}

TEST_F(RatingPromptTest, EachAnswerKeepsWhatItShould) {
    const struct {
        int button;
        bool asksAgain;
        int64_t rated, declined;
        bool opensReviewPage;
    } cases[] = {
        {0, false, 0, 1, false},  // No, Thanks
        {1, false, 1, 0, true},   // Rate
        {2, true, 0, 0, false},   // Remind me later
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The prompt was built on the old store, so it must go before that store is replaced.
        prompt.reset();
        // A file of its own for each answer keeps a stored decline or rating from silencing the
        // next case.
        store = UserDefaults::open(home / ("settings-" + std::to_string(c.button) + ".sqlite"));
        launch();
        loop.advanceBy(3 * kDay);
        ASSERT_EQ(launchesUntilAsked(5), 5);

        // Tracing is on only around the press, so an open-url line in the captured text comes from
        // the answer.
        trace::setEnabled(true);
        ::testing::internal::CaptureStdout();
        press(c.button);
        const std::string traced = ::testing::internal::GetCapturedStdout();
        trace::setEnabled(false);

        EXPECT_EQ(traced.find(std::string("open-url ") + kReviewPage + "\n") != std::string::npos, c.opensReviewPage)
            << traced;
        EXPECT_EQ(stored(ratingKey::rated), c.rated);
        EXPECT_EQ(stored(ratingKey::declined), c.declined);
        // The answer is on disk, not only in the store's memory.
        EXPECT_EQ(UserDefaults::open(store->file())->integerForKey(ratingKey::declined), c.declined);
        // After "Remind me later" the very next launch asks again, with no new wait. The second
        // launch shows that either outcome lasts.
        EXPECT_EQ(launch(), c.asksAgain);
        EXPECT_EQ(launch(), c.asksAgain);
    }
}

TEST_F(RatingPromptTest, AnUpdateStartsTheCountsAgainFromItsOwnFirstLaunch) {
    launch();
    loop.advanceBy(3 * kDay);
    ASSERT_EQ(launchesUntilAsked(5), 5);
    press(0);  // declined 5.6

    Launch update;
    update.version = "5.7";
    // The first launch of 5.7 finds 5.6 as the tracked version, so the count restarts at 1, the
    // decline is cleared and the first use becomes now.
    EXPECT_FALSE(launch(update));
    EXPECT_EQ(store->stringForKey(ratingKey::trackedVersion), "5.7");
    EXPECT_EQ(stored(ratingKey::launchCount), 1);
    EXPECT_EQ(stored(ratingKey::declined), 0);
    EXPECT_EQ(stored(ratingKey::firstUseDate), static_cast<int64_t>(clock.wallSeconds()));
    // These ten bring the count to 11, so the time alone keeps them from asking.
    EXPECT_EQ(launchesUntilAsked(10, update), 0) << "two days have not passed since the update";
    loop.advanceBy(2 * kDay + 1);
    EXPECT_TRUE(launch(update));
}

TEST_F(RatingPromptTest, ARateThatCouldNotOpenTheReviewPageIsNotKeptAsRated) {
    Launch unopenable;
    unopenable.reviewPage = "file:///etc/passwd";  // the opener refuses it
    launch(unopenable);
    loop.advanceBy(3 * kDay);
    ASSERT_EQ(launchesUntilAsked(5, unopenable), 5);
    press(1);
    EXPECT_EQ(stored(ratingKey::rated), 0);
    // With nothing kept as rated, the question comes back on the next launch.
    EXPECT_TRUE(launch(unopenable));
}

TEST_F(RatingPromptTest, AStoredLaunchCountOutOfRangeIsReadAsTheNearestEnd) {
    launch();
    loop.advanceBy(3 * kDay);
    // The count is brought into range before the launch is added: -5 is read as 0 and becomes 1,
    // too few to ask, while INT64_MAX is read as the highest count and stays there instead of
    // overflowing.
    const struct {
        int64_t stored;
        bool asks;
        int64_t counted;
    } cases[] = {
        {INT64_MAX, true, RatingPrompt::kMostLaunchesCounted},
        {RatingPrompt::kMostLaunchesCounted, true, RatingPrompt::kMostLaunchesCounted},
        {-5, false, 1},
        {INT64_MIN, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Overwriting the count makes each case independent of the one before; no button is
        // pressed, so no answer is stored either.
        store->setInteger(c.stored, ratingKey::launchCount);
        EXPECT_EQ(launch(), c.asks);
        EXPECT_EQ(stored(ratingKey::launchCount), c.counted);
    }
}

}  // namespace
