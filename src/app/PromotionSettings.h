// Where the launch reports, the advertising network and the review page are,
// and the identities the program uses with them. They are read once at start
// from the configuration file and its ZVP_ environment variables; every one
// is empty by default, and a service without its address is left alone.
//
// A value that is not of its form is logged (a secret by its key only, never
// its value) and treated as not set.
#pragma once

#include <optional>
#include <string>

namespace zvp {

class Config;

namespace promotionKey {
inline constexpr const char* installReportHost = "install_report_host";
inline constexpr const char* openReportHost = "open_report_host";
inline constexpr const char* adNetworkHost = "ad_network_host";
inline constexpr const char* reviewPageUrl = "review_page_url";
inline constexpr const char* storePageUrl = "store_page_url";
inline constexpr const char* storeAppId = "store_app_id";
inline constexpr const char* installReportSecret = "install_report_secret";
inline constexpr const char* adNetworkAppId = "ad_network_app_id";
inline constexpr const char* adNetworkSecret = "ad_network_secret";
}  // namespace promotionKey

struct PromotionSettings {
    // Service addresses as URL bases ("https://host[:port]"); none when not set.
    std::optional<std::string> installReportBase;
    std::optional<std::string> openReportBase;
    std::optional<std::string> adNetworkBase;
    std::optional<std::string> reviewPageBase;
    // The path and query of the review page when review_page_url gives one
    // ("/reviews?lang=en"); empty: the store's own review page.
    std::string reviewPagePath;
    // The program's page in the store, linked from a mailed theme; an http or
    // https URL, none when not set.
    std::optional<std::string> storePageUrl;

    std::string storeAppId;           // the store's numeric id of the program, in decimal; empty when not set
    std::string installReportSecret;  // a whole number in decimal; empty when not set
    std::string adNetworkAppId;       // 8-4-4-4-12 hexadecimal UUID text; empty when not set
    std::string adNetworkSecret;      // the same form; empty when not set

    // Main thread: the configuration reads the environment.
    static PromotionSettings read(const Config& config);

    // Whether any report or the advertising network has its address.
    bool sendsRequests() const { return installReportBase || openReportBase || adNetworkBase; }

    // The store's page of user reviews of the program: at the store's own
    // path, or at the configured one with the store id added to its query;
    // none without the review page's address or the store id.
    std::optional<std::string> reviewPageUrl() const;
};

}  // namespace zvp
