// The four links of the Apps screen: each opens another application of the
// maker, on a web page or in the software centre (its own "appstream:"
// scheme). Each is set in the configuration file ("apps_link_1" ..
// "apps_link_4"); there are none by default. A link that is not set shows no
// "Tap to view" button and its area opens nothing; a value the URL opener
// would refuse is logged by its key and counts as not set.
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
using AppStoreLinks = std::array<std::string, kAppStoreLinkCount>;  // link 1 first; empty: not set

// The links as configured, each checked against what opener accepts.
AppStoreLinks readAppStoreLinks(const Config& config, const UrlOpener& opener);

}  // namespace zvp
