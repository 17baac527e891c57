// The configuration reader alone: the bytes are the configuration file's
// text, parsed as the program parses the file, and every value the program
// takes from it is read as it reads it: the report and advertising
// addresses and identities, the review page, the Apps screen's links, the
// device texts and the class they name. Many times faster than
// config_reader.cpp, which launches the whole program on the file.
//
// What must hold: a value is one line's, and each value the program keeps
// has the form its reader promises (an address is a scheme and a host with
// at most a port, an id is digits, a UUID is 8-4-4-4-12 hexadecimal, a link
// is one the URL opener takes).
#include "app/AppStoreLinks.h"
#include "app/CommandLine.h"
#include "app/DefaultDeviceTexts.h"
#include "app/DeviceProfile.h"
#include "app/PromotionSettings.h"
#include "app/SlowDevice.h"
#include "platform/foundation/Config.h"
#include "platform/services/UrlOpener.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>

namespace {

bool allOf(const std::string& text, int (*is)(int)) {
    return std::all_of(text.begin(), text.end(), [is](unsigned char c) { return is(c) != 0; });
}

void checkAddress(const std::optional<std::string>& base) {
    if (!base) return;
    const size_t host = base->rfind("https://", 0) == 0 ? 8 : base->rfind("http://", 0) == 0 ? 7 : 0;
    assert(host > 0 && "a service address without its scheme");
    const std::string rest = base->substr(host);
    assert(!rest.empty() && rest.find_first_of("/?#@ \t\\") == std::string::npos && allOf(rest, std::isgraph) &&
           "a service address that is more than a host and a port");
}

void checkUuid(const std::string& text) {
    if (text.empty()) return;
    assert(text.size() == 36 && "a UUID of another length");
    for (size_t i = 0; i < text.size(); ++i)
        assert((i == 8 || i == 13 || i == 18 || i == 23 ? text[i] == '-' : std::isxdigit(uint8_t(text[i])) != 0) &&
               "a UUID not of the form 8-4-4-4-12");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const zvp::Config config = zvp::Config::parse(std::string(reinterpret_cast<const char*>(data), size), "<fuzz>");

    const zvp::PromotionSettings promotion = zvp::PromotionSettings::read(config);
    for (const auto& base : {promotion.installReportBase, promotion.openReportBase, promotion.adNetworkBase,
                             promotion.reviewPageBase})
        checkAddress(base);
    if (promotion.storePageUrl) assert(zvp::isWebUrl(*promotion.storePageUrl) && "a store page that is no web link");
    for (const std::string& number : {promotion.storeAppId, promotion.installReportSecret})
        assert(number.size() <= 19 && allOf(number, std::isdigit) && "an id that is not a whole number");
    checkUuid(promotion.adNetworkAppId);
    checkUuid(promotion.adNetworkSecret);
    if (const auto review = promotion.reviewPageUrl()) assert(zvp::isWebUrl(*review) && "a review page that is no link");

    const zvp::UrlOpener opener(zvp::UrlOpener::Mode::TraceOnly, {zvp::kStoreScheme});
    for (const std::string& link : zvp::readAppStoreLinks(config, opener))  // empty: not set, or refused
        assert((link.empty() || opener.accepts(link)) && "an Apps screen link the URL opener refuses");

    const zvp::CommandLine noOptions;
    const std::string model = zvp::modelText(noOptions, config);
    const std::string machine = zvp::machineText(noOptions, config);
    for (const char* key : {"model", "machine", "os_version"}) {
        const std::string value = config.get(key);
        assert(value.find('\n') == std::string::npos && value.size() <= size && "a value that is not one line's");
    }
    zvp::isSlowDevice(model, machine);
    zvp::deviceClassOf(model, machine);
    zvp::activityRatesOf(model, machine);
    return 0;
}
