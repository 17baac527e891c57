/*
 * Checks that a link or folder may be opened and passes it to xdg-open as a single argument.
 * open() goes through accepts(), which picks out the scheme, looks it up in the allowed list and
 * then checks the characters and, for web links, the host. Both open() and openFolder() end in
 * hand(), which traces the target before it starts anything. The return value covers only the
 * start; the outcome comes later through the results loop, if there is one.
 */
#include "platform/services/UrlOpener.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <cctype>

namespace zvp {

namespace {

// The scheme of an absolute URL, lower-cased; empty when there is none.
std::string schemeOf(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return {};
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        // A character that no scheme may hold means the colon belongs to something else:
        // "example.com/a:b" stops at the slash and has no scheme. "localhost:8080" does yield
        // "localhost", which is then refused unless it is in the list.
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

// Printable ASCII without spaces: what a URL is made of once encoded.
bool isPrintableWithoutSpaces(const std::string& url) {
    // Bytes of 0x80 and above fail too, so a link with unencoded UTF-8 is refused.
    return std::all_of(url.begin(), url.end(), [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7f;
    });
}

bool hasHost(const std::string& url, size_t schemeLength) {
    const std::string rest = url.substr(schemeLength + 1);
    if (rest.rfind("//", 0) != 0) return false;
    const size_t end = rest.find_first_of("/?#", 2);
    std::string authority = rest.substr(2, end == std::string::npos ? std::string::npos : end - 2);
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    return !authority.empty() && authority[0] != ':';
}

}  // namespace

bool isWebUrl(const std::string& url) {
    const std::string scheme = schemeOf(url);
    return (scheme == "http" || scheme == "https") && isPrintableWithoutSpaces(url) && hasHost(url, scheme.size());
}

UrlOpener::UrlOpener(Mode mode, std::vector<std::string> extraSchemes, RunLoop* results)
    : mode_(mode), schemes_{"http", "https"}, results_(results) {
    for (std::string& scheme : extraSchemes) {
        std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        schemes_.push_back(std::move(scheme));
    }
}

bool UrlOpener::accepts(const std::string& url) const {
    const std::string scheme = schemeOf(url);
    if (scheme.empty() || std::find(schemes_.begin(), schemes_.end(), scheme) == schemes_.end()) return false;
    if (scheme == "http" || scheme == "https") return isWebUrl(url);
    // Something must follow the colon: "abc:" has 4 characters and more than 3 + 1 are needed.
    return isPrintableWithoutSpaces(url) && url.size() > scheme.size() + 1;
}

bool UrlOpener::open(const std::string& url, Finished finished) {
    if (!accepts(url)) {
        const std::string scheme = schemeOf(url);
        // The log names the scheme alone, not the link.
        consoleLog("open-url: refused a link" + (scheme.empty() ? std::string() : " with the scheme " + scheme));
        return false;
    }
    return hand("open-url", url, std::move(finished));
}

bool UrlOpener::openFolder(const std::filesystem::path& folder, Finished finished) {
    std::error_code ec;
    // With the error code, a path that is missing or can't be read gives false here instead of an
    // exception.
    if (!folder.is_absolute() || !std::filesystem::is_directory(folder, ec)) {
        consoleLog("open-folder: " + folder.string() + " is not a folder");
        return false;
    }
    return hand("open-folder", folder.string(), std::move(finished));
}

bool UrlOpener::hand(const std::string& what, const std::string& target, Finished finished) {
    trace::emit(what + " " + target);
    if (mode_ == Mode::TraceOnly) {
        if (finished && results_) results_->post([finished] { finished(true); });
        return true;
    }
    ProcessLauncher::ExitHandler onExit;
    if (results_)
        onExit = ProcessLauncher::onLoop(*results_, lifetime_, [what, target, finished](int exitStatus) {
            // An unknown exit status counts as opened, so only a known non-zero status is reported
            // as a failure.
            const bool opened = exitStatus == 0 || exitStatus == ProcessLauncher::kExitUnknown;
            if (!opened)
                trace::emit(what + " failed " + target + ": xdg-open exited with " + std::to_string(exitStatus));
            if (finished) finished(opened);
        });
    return launcher_.spawn({"xdg-open", target}, std::move(onExit)).has_value();
}

}  // namespace zvp
