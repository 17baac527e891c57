// The address of an outside service as a user writes it in the configuration:
// a host name or IP address, optionally with ":port", optionally after
// "http://" or "https://" (a bare host means https). Nothing else is taken:
// no user name, path, query or fragment, so a configured value can choose
// where a request goes but never what it asks for.
//
// Thread contract: pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zvp {

// The address as a URL base without a trailing slash ("https://host:8080"),
// with the scheme in lower case; none (and the reason in *why) when text is
// not such an address. An empty text is no address, with no reason.
std::optional<std::string> serviceBaseUrl(std::string_view text, std::string* why = nullptr);

// A page of such a service, as a user writes its address: the address above
// followed by a path and a query ("https://store.example.com/reviews?x=1"),
// in printable ASCII without spaces; still no user name and no fragment.
struct ServicePage {
    std::string base;          // as serviceBaseUrl gives it
    std::string pathAndQuery;  // "/reviews?x=1"; empty when the address has none
};
std::optional<ServicePage> servicePage(std::string_view text, std::string* why = nullptr);

}  // namespace zvp
