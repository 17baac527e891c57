#include "app/PromotionSettings.h"

#include "platform/foundation/Config.h"
#include "platform/foundation/Log.h"
#include "platform/services/ServiceAddress.h"
#include "platform/services/UrlOpener.h"

#include <algorithm>
#include <cctype>

namespace zvp {

namespace {

constexpr size_t kMaxNumberDigits = 19;  // still fits a signed 64-bit number

std::string trimmed(const std::string& text) {
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

void ignored(const char* key, const std::string& why) { consoleLog(std::string("settings: ") + key + " ignored: " + why); }

std::optional<std::string> address(const Config& config, const char* key) {
    std::string why;
    std::optional<std::string> base = serviceBaseUrl(trimmed(config.get(key)), &why);
    if (!base && !why.empty()) ignored(key, why);
    return base;
}

// An address that may go on with a path and a query.
std::optional<ServicePage> page(const Config& config, const char* key) {
    std::string why;
    std::optional<ServicePage> page = servicePage(trimmed(config.get(key)), &why);
    if (!page && !why.empty()) ignored(key, why);
    return page;
}

// A whole number in decimal, written without leading zeros.
std::string wholeNumber(const Config& config, const char* key) {
    const std::string text = trimmed(config.get(key));
    if (text.empty()) return {};
    if (text.size() > kMaxNumberDigits ||
        !std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        ignored(key, "not a whole number of at most 19 digits");
        return {};
    }
    const size_t first = std::min(text.find_first_not_of('0'), text.size() - 1);
    return text.substr(first);
}

bool isUuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

std::string uuid(const Config& config, const char* key) {
    const std::string text = trimmed(config.get(key));
    if (text.empty() || isUuid(text)) return text;
    ignored(key, "not a UUID of the form 8-4-4-4-12 hexadecimal digits");
    return {};
}

// A whole http or https URL, as a link of a message may hold it.
std::optional<std::string> webLink(const Config& config, const char* key) {
    const std::string text = trimmed(config.get(key));
    if (text.empty()) return std::nullopt;
    if (!isWebUrl(text)) {
        ignored(key, "not an http or https URL with a host");
        return std::nullopt;
    }
    return text;
}

}  // namespace

PromotionSettings PromotionSettings::read(const Config& config) {
    PromotionSettings s;
    s.installReportBase = address(config, promotionKey::installReportHost);
    s.openReportBase = address(config, promotionKey::openReportHost);
    s.adNetworkBase = address(config, promotionKey::adNetworkHost);
    if (const std::optional<ServicePage> review = page(config, promotionKey::reviewPageUrl)) {
        s.reviewPageBase = review->base;
        s.reviewPagePath = review->pathAndQuery;
    }
    s.storePageUrl = webLink(config, promotionKey::storePageUrl);
    s.storeAppId = wholeNumber(config, promotionKey::storeAppId);
    s.installReportSecret = wholeNumber(config, promotionKey::installReportSecret);
    s.adNetworkAppId = uuid(config, promotionKey::adNetworkAppId);
    s.adNetworkSecret = uuid(config, promotionKey::adNetworkSecret);
    return s;
}

std::optional<std::string> PromotionSettings::reviewPageUrl() const {
    if (!reviewPageBase || storeAppId.empty()) return std::nullopt;
    if (!reviewPagePath.empty())
        return *reviewPageBase + reviewPagePath + (reviewPagePath.find('?') == std::string::npos ? "?" : "&") +
               "id=" + storeAppId;
    return *reviewPageBase + "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?id=" + storeAppId +
           "&onlyLatestVersion=true&pageNumber=0&sortOrdering=1&type=Purple+Software";
}

}  // namespace zvp
