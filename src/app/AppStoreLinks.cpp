/*
 * Reads the configured link addresses and keeps those the URL opener accepts; a slot whose value
 * is unset or refused stays an empty string.
 */
#include "app/AppStoreLinks.h"

#include "platform/foundation/Config.h"
#include "platform/foundation/Log.h"
#include "platform/services/UrlOpener.h"

namespace zvp {

AppStoreLinks readAppStoreLinks(const Config& config, const UrlOpener& opener) {
    AppStoreLinks links;
    for (int k = 0; k < kAppStoreLinkCount; ++k) {
        // Keys count from 1 and slots from 0, so apps_link_3 fills links[2].
        const std::string key = "apps_link_" + std::to_string(k + 1);
        const std::string value = config.get(key);
        if (value.empty()) continue;
        if (opener.accepts(value))
            links[size_t(k)] = value;
        else
            consoleLog(key + " is not an http, https or " + kStoreScheme + " address; the link is not shown");
    }
    return links;
}

}  // namespace zvp
