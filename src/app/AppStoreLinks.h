// The four links of the Apps screen: each opens another application of the
// maker. Links 1 and 2 go straight to the application's page in the
// software centre (its own "appstream:" scheme), links 3 and 4 to a web
// address that forwards there. Each can be set in the configuration file
// ("apps_link_1" .. "apps_link_4"); a value the URL opener would refuse is
// logged by its key and the link keeps its default.
#pragma once

#include <array>
#include <string>

namespace zvp {

class Config;
class UrlOpener;

// The scheme of the software centre's application pages, opened besides
// http and https.
inline constexpr const char* kStoreScheme = "appstream";

inline constexpr int kAppStoreLinkCount = 4;
using AppStoreLinks = std::array<std::string, kAppStoreLinkCount>;

// The defaults, link 1 first.
AppStoreLinks defaultAppStoreLinks();
// The links as configured, each checked against what opener accepts.
AppStoreLinks readAppStoreLinks(const Config& config, const UrlOpener& opener);

}  // namespace zvp
