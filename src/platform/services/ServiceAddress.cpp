/*
 * Checks addresses typed as text and brings them to one form. serviceBaseUrl() takes off the
 * scheme and a closing slash, tests host and port, and puts together a lower-case base address.
 * servicePage() first cuts the text into address and path, tests the path itself and leaves the
 * address to serviceBaseUrl(). A refusal goes through refuse(), which stores the reason if the
 * caller wants one and returns nothing.
 */
#include "platform/services/ServiceAddress.h"

#include <algorithm>
#include <cctype>

namespace zvp {

namespace {

// Only text is lowered, so prefix must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char t) { return std::tolower(static_cast<unsigned char>(t)) == p; });
}

// Letters, digits and hyphens in dot-separated labels, none of them empty.
bool isHostName(std::string_view host) {
    // These two tests together rule out empty labels: ".a", "a." and "a..b" are refused.
    if (host.empty() || host.front() == '.' || host.back() == '.') return false;
    if (host.find("..") != std::string_view::npos) return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
    });
}

// The inside of "[...]": hexadecimal digits, colons and the dots of an
// embedded IPv4 address.
bool isIpv6Literal(std::string_view inside) {
    // The colon is required, so "[1234]" does not pass.
    return inside.find(':') != std::string_view::npos &&
           std::all_of(inside.begin(), inside.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
           });
}

bool isPort(std::string_view port) {
    // At most five digits keeps the number at 99999 or below, so stoi cannot overflow.
    if (port.empty() || port.size() > 5) return false;
    if (!std::all_of(port.begin(), port.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return false;
    const int value = std::stoi(std::string(port));
    return value >= 1 && value <= 65535;
}

std::optional<std::string> refuse(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return std::nullopt;
}

bool isPrintableWithoutSpaces(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Bytes of UTF-8 text are 0x80 and up and fail here. Empty text passes.
        return u > 0x20 && u < 0x7f;
    });
}

}  // namespace

std::optional<std::string> serviceBaseUrl(std::string_view text, std::string* why) {
    if (text.empty()) return refuse(why, "");
    std::string scheme = "https";
    if (startsWithNoCase(text, "https://")) {
        text.remove_prefix(8);
    } else if (startsWithNoCase(text, "http://")) {
        scheme = "http";
        text.remove_prefix(7);
    } else if (text.find("://") != std::string_view::npos) {
        return refuse(why, "only http:// and https:// addresses are used");
    }
    // Only one slash is dropped: "example.org//" keeps the other and fails the host test.
    if (!text.empty() && text.back() == '/') text.remove_suffix(1);
    if (text.empty()) return refuse(why, "no host name");

    std::string_view host = text;
    std::string_view port;
    if (text.front() == '[') {
        const size_t close = text.find(']');
        // For "[::1]" close is 4, so the three characters "::1" are tested. "[]" gives an empty
        // inside and is refused.
        if (close == std::string_view::npos || !isIpv6Literal(text.substr(1, close - 1)))
            return refuse(why, "not an IPv6 address in brackets");
        host = text.substr(0, close + 1);
        std::string_view after = text.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return refuse(why, "only a host and a port are used, no path or query");
            port = after.substr(1);
            if (!isPort(port)) return refuse(why, "the port is not a number from 1 to 65535");
        }
    } else {
        // Split at the first colon, so whatever follows must be a port: "host:", "host:80/x" and
        // "user:word@host" all end here.
        if (const size_t colon = text.find(':'); colon != std::string_view::npos) {
            host = text.substr(0, colon);
            port = text.substr(colon + 1);
            if (!isPort(port)) return refuse(why, "the port is not a number from 1 to 65535");
        }
        if (!isHostName(host)) return refuse(why, "only a host and a port are used, no path, query or user name");
    }
    std::string base = scheme;
    base += "://";
    // The brackets of an IPv6 host stay in place. A port is kept as written, even 443 with https.
    std::transform(host.begin(), host.end(), std::back_inserter(base),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!port.empty()) {
        base += ':';
        base.append(port);
    }
    return base;
}

std::optional<ServicePage> servicePage(std::string_view text, std::string* why) {
    // The address runs up to the first "/", "?" or "#" after the scheme.
    const size_t schemeEnd = text.find("://");
    const size_t pathStart = text.find_first_of("/?#", schemeEnd == std::string_view::npos ? 0 : schemeEnd + 3);
    const std::string_view address = text.substr(0, pathStart);
    std::string_view rest = pathStart == std::string_view::npos ? std::string_view{} : text.substr(pathStart);
    // The path is tested before the address, so with faults in both, why tells of the path.
    std::optional<std::string> base =
        rest.find('#') != std::string_view::npos ? refuse(why, "a page is opened without a fragment (#)")
        : !isPrintableWithoutSpaces(rest)        ? refuse(why, "the path holds blanks or characters that are not encoded")
                                                 : serviceBaseUrl(address, why);
    if (!base) return std::nullopt;
    // A lone "/" becomes empty, so "a.org" and "a.org/" give the same page. "a.org?q=1" gets
    // "/?q=1": the result is either empty or starts with a slash, and can be appended to the base.
    std::string pathAndQuery(rest == "/" ? std::string_view{} : rest);
    if (!pathAndQuery.empty() && pathAndQuery.front() == '?') pathAndQuery.insert(0, "/");
    return ServicePage{std::move(*base), std::move(pathAndQuery)};
}

}  // namespace zvp
