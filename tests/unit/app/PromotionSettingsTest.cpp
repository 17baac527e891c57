/*
 * Fills Config objects by hand, reads them through PromotionSettings::read and checks which values
 * are taken, which are refused, and what is logged about the refused ones. The review page address
 * is not stored but built by reviewPageUrl() from the page base and the store id, so the tests of
 * it set both keys before reading. A later change to the Config shows only in the next read.
 */
#include "app/PromotionSettings.h"
#include "platform/foundation/Config.h"

#include <gtest/gtest.h>

using namespace zvp;

TEST(PromotionSettings, NothingIsSetByDefault) {
    const PromotionSettings s = PromotionSettings::read(Config());
    EXPECT_FALSE(s.installReportBase || s.openReportBase || s.adNetworkBase || s.reviewPageBase || s.storePageUrl);
    // Joined together, the four strings are empty only if each of them is.
    EXPECT_EQ(s.storeAppId + s.installReportSecret + s.adNetworkAppId + s.adNetworkSecret, "");
    EXPECT_FALSE(s.reviewPageUrl());
}

TEST(PromotionSettings, ValuesOfTheirFormAreTakenAndOthersIgnoredWithoutShowingASecret) {
    Config config;
    config.set("install_report_host", "http://127.0.0.1:8080");
    config.set("open_report_host", "reports.example.com/f0");  // a path: refused
    config.set("review_page_url", "store.example.com");
    config.set("store_app_id", "00284417350");
    config.set("install_report_secret", "hunter2");  // not a whole number
    config.set("ad_network_app_id", "0a1b2c3d-0000-4000-8000-00000000abcd");
    config.set("ad_network_secret", "sesame-is-not-a-uuid");
    config.set("store_page_url", "javascript:alert(1)");  // a link only as http or https

    ::testing::internal::CaptureStderr();
    const PromotionSettings s = PromotionSettings::read(config);
    const std::string logged = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(s.installReportBase, "http://127.0.0.1:8080");
    EXPECT_FALSE(s.openReportBase);
    // The leading zeros are dropped, and the review address carries the same shortened id.
    EXPECT_EQ(s.storeAppId, "284417350");
    EXPECT_EQ(s.installReportSecret, "");
    EXPECT_EQ(s.adNetworkAppId, "0a1b2c3d-0000-4000-8000-00000000abcd");
    EXPECT_EQ(s.adNetworkSecret, "");
    EXPECT_FALSE(s.storePageUrl);
    EXPECT_EQ(s.reviewPageUrl(),
              "https://store.example.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews?id=284417350"
              "&onlyLatestVersion=true&pageNumber=0&sortOrdering=1&type=Purple+Software");

    // A refused setting is logged by its key, while the two secrets' values must stay out of the
    // text.
    for (const char* key : {"open_report_host", "install_report_secret", "ad_network_secret", "store_page_url"})
        EXPECT_NE(logged.find(key), std::string::npos) << key << " not in " << logged;
    EXPECT_EQ(logged.find("hunter2"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("sesame"), std::string::npos) << logged;
}

TEST(PromotionSettings, AReviewPageWithAPathIsOpenedThereWithTheStoreId) {
    Config config;
    config.set("store_app_id", "284417350");
    config.set("review_page_url", "https://apps.example.org:8443/zelvora/reviews");
    EXPECT_EQ(PromotionSettings::read(config).reviewPageUrl(),
              "https://apps.example.org:8443/zelvora/reviews?id=284417350");
    // This base already has a query, so the id is joined with & instead of ?.
    config.set("review_page_url", "apps.example.org/reviews?lang=en");
    EXPECT_EQ(PromotionSettings::read(config).reviewPageUrl(), "https://apps.example.org/reviews?lang=en&id=284417350");
}
