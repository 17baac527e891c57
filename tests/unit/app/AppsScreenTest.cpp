// The apps screen: each application's area opens its link through the URL
// opener, the gaps between them nothing; only a configured link has its
// "Tap to view" button, and a link that nothing on the desktop opens is said
// so in an alert.
#include "ControllerFixture.h"

#include "unit/TraceCapture.h"
#include "unit/services/ServicesTestSupport.h"

using namespace zvp;
using zvp::testing::ControllerFixture;
using zvp::testing::DeviceTexts;
using zvp::testing::tracedLines;

namespace {

// Entry k is the link configured under apps_link_(k + 1); the second has a scheme other than
// https.
const std::string kLinks[4] = {"https://apps.example.org/nightstand", "appstream://org.example.Skies",
                               "https://apps.example.org/beam", "https://apps.example.org/dreams"};

}  // namespace

class AppsScreenTest : public ControllerFixture {
protected:
    // Set links and config before calling this, since the program is made from them in here. The
    // start-up alerts are dismissed so that an alert found later can only come from the apps
    // screen.
    ZelvoraProViewController& openApps(const DeviceTexts& texts = phone()) {
        auto& c = launchAndSettle(texts);
        dismissAlerts();
        tap(291, 455);
        EXPECT_TRUE(c.appsScreenActive());
        return c;
    }
};

TEST_F(AppsScreenTest, EachApplicationsAreaOpensItsLinkAndTheGapsOpenNothing) {
    // The keys count from 1 and the array from 0: k = 0 sets apps_link_1.
    for (int k = 0; k < 4; ++k) config.set("apps_link_" + std::to_string(k + 1), kLinks[k]);
    auto& c = openApps();
    EXPECT_EQ(c.appScreenView->image().name, "apps_screen.png");
    for (const auto& button : c.appsTapToViewView) EXPECT_FALSE(button->isHidden()) << button->debugName();
    struct Case {
        float x, y;
        int link;  // 0: nothing opens
    };
    // Some points lie close to an edge: at y 100, x 129 opens link 1 and x 131 nothing.
    for (const Case& k : {Case{129, 100, 1}, Case{131, 100, 0}, Case{1, 46, 1}, Case{60, 237, 0},
                          Case{60, 300, 2}, Case{200, 200, 3}, Case{200, 240, 0}, Case{319, 425, 4},
                          Case{130, 400, 0}, Case{200, 426, 0}}) {
        SCOPED_TRACE(std::to_string(k.x) + "," + std::to_string(k.y));
        // The fixture's links mode is TraceOnly here, so a tap leaves a trace line and starts no
        // program.
        const auto traced = tracedLines([&] { tap(k.x, k.y); });
        if (k.link == 0) {
            EXPECT_TRUE(traced.empty());
        } else {
            // Comparing the whole list also proves that one tap opens one link; link 3 expects
            // kLinks[2].
            EXPECT_EQ(traced, std::vector<std::string>{"open-url " + kLinks[k.link - 1]});
            EXPECT_EQ(c.appStoreUrl, kLinks[k.link - 1]);
        }
    }
    // The nav strip still answers through the picture.
    tap(26, 455);
    EXPECT_TRUE(c.mainScreenActive());
    EXPECT_TRUE(c.appScreenView->isHidden());
}

TEST_F(AppsScreenTest, ALinkNotConfiguredOrRefusedShowsNoButtonAndOpensNothing) {
    config.set("apps_link_1", kLinks[0]);
    config.set("apps_link_2", "file:///etc/passwd");  // the opener refuses it
    auto& c = openApps();
    EXPECT_FALSE(c.appsTapToViewView[0]->isHidden());
    // Index 1 has a refused link, 2 and 3 have none, and all three look the same to the user.
    for (size_t k = 1; k < 4; ++k) EXPECT_TRUE(c.appsTapToViewView[k]->isHidden()) << k;
    EXPECT_EQ(c.appsTapToViewView[2]->image().name, "apps_tap_to_view_wide.png");
    // These points open links 2, 3 and 4 in the test above, so silence here comes from the link
    // and not from a missed area.
    for (const Point p : {Point{60, 300}, Point{200, 200}, Point{319, 425}})
        EXPECT_TRUE(tracedLines([&] { tap(p.x, p.y); }).empty()) << p.x << "," << p.y;
    EXPECT_EQ(tracedLines([&] { tap(60, 100); }), std::vector<std::string>{"open-url " + kLinks[0]});
    EXPECT_EQ(frontAlert(), "");
    // The fourth-generation phone has a picture of its own.
    stop();
    // The stop() before this destroys the first controller, so c must not be used from here on;
    // config keeps its links for the new program.
    auto& phone4 = openApps({"iPhone", "iPhone3,1", "4.2"});
    EXPECT_EQ(phone4.appScreenView->image().name, "apps_screen_iphone_4.png");
}

TEST_F(AppsScreenTest, ALinkThatNothingOnTheDesktopOpensIsSaidInAnAlert) {
    zvp::testing::FakePrograms programs;
    programs.add("xdg-open", 3);  // xdg-open's "no program for this link"
    links = UrlOpener::Mode::Launch;
    config.set("apps_link_2", kLinks[1]);
    openApps();
    // The failure comes back through the loop after the tap, so the capture stays open until the
    // alert is up and holds all three lines.
    const auto traced = tracedLines([&] {
        tap(60, 300);
        ASSERT_TRUE(zvp::testing::pumpUntil(loop(), [&] { return !frontAlert().empty(); }));
    });
    EXPECT_EQ(programs.calls("xdg-open"), std::vector<std::vector<std::string>>{{kLinks[1]}});
    EXPECT_EQ(traced, (std::vector<std::string>{"open-url " + kLinks[1],
                                                "open-url failed " + kLinks[1] + ": xdg-open exited with 3",
                                                "alert shown The Link Cannot Be Opened"}));
    EXPECT_EQ(ui->alerts.front()->message(), "No program on this computer could open " + kLinks[1] + ".");
}
