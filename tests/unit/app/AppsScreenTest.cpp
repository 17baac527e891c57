// The apps screen: each application's area opens its link through the URL
// opener, the gaps between them nothing; links come from the configuration
// when it has usable ones.
#include "ControllerFixture.h"

#include "app/AppStoreLinks.h"
#include "unit/TraceCapture.h"

using namespace zvp;
using zvp::testing::ControllerFixture;
using zvp::testing::DeviceTexts;
using zvp::testing::tracedLines;

class AppsScreenTest : public ControllerFixture {
protected:
    ZelvoraProViewController& openApps(const DeviceTexts& texts = phone()) {
        auto& c = launchAndSettle(texts);
        dismissAlerts();
        tap(291, 455);
        EXPECT_TRUE(c.appsScreenActive());
        return c;
    }
};

TEST_F(AppsScreenTest, EachApplicationsAreaOpensItsLinkAndTheGapsOpenNothing) {
    auto& c = openApps();
    EXPECT_EQ(c.appScreenView->image().name, "apps_screen.png");
    const AppStoreLinks links = defaultAppStoreLinks();
    struct Case {
        float x, y;
        int link;  // 0: nothing opens
    };
    for (const Case& k : {Case{129, 100, 1}, Case{131, 100, 0}, Case{1, 46, 1}, Case{60, 237, 0},
                          Case{60, 300, 2}, Case{200, 200, 3}, Case{200, 240, 0}, Case{319, 425, 4},
                          Case{130, 400, 0}, Case{200, 426, 0}}) {
        SCOPED_TRACE(std::to_string(k.x) + "," + std::to_string(k.y));
        const auto traced = tracedLines([&] { tap(k.x, k.y); });
        if (k.link == 0) {
            EXPECT_TRUE(traced.empty());
        } else {
            EXPECT_EQ(traced, std::vector<std::string>{"open-url " + links[size_t(k.link - 1)]});
            EXPECT_EQ(c.appStoreUrl, links[size_t(k.link - 1)]);
        }
    }
    // The nav strip still answers through the picture.
    tap(26, 455);
    EXPECT_TRUE(c.mainScreenActive());
    EXPECT_TRUE(c.appScreenView->isHidden());
}

TEST_F(AppsScreenTest, ConfiguredLinksCountAndOneTheOpenerRefusesKeepsItsDefault) {
    config.set("apps_link_1", "https://apps.example.org/nightstand");
    config.set("apps_link_2", "file:///etc/passwd");
    auto& c = openApps();
    EXPECT_EQ(tracedLines([&] { tap(60, 100); }), std::vector<std::string>{"open-url https://apps.example.org/nightstand"});
    EXPECT_EQ(tracedLines([&] { tap(60, 300); }), std::vector<std::string>{"open-url " + defaultAppStoreLinks()[1]});
    EXPECT_EQ(c.appStoreUrl, defaultAppStoreLinks()[1]);
    // The fourth-generation phone has a picture of its own.
    stop();
    auto& phone4 = openApps({"iPhone", "iPhone3,1", "4.2"});
    EXPECT_EQ(phone4.appScreenView->image().name, "apps_screen_iphone_4.png");
}
