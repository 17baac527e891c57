// Opens web links in the desktop's browser with xdg-open. Only http and
// https URLs (and schemes the caller adds, such as a store's own) are
// opened; anything else is refused, so a stored or received text cannot make
// the desktop run a file or another handler. xdg-open is started through
// ProcessLauncher: an argument vector, no shell, never waited for, reaped.
//
// Thread contract: main thread (open() does not block: it only starts the
// program).
#pragma once

#include "platform/services/ProcessLauncher.h"

#include <string>
#include <vector>

namespace zvp {

class UrlOpener {
public:
    enum class Mode {
        Launch,     // start xdg-open
        TraceOnly,  // headless runs: the trace line only, no program on the host
    };

    // extraSchemes: lower-case schemes allowed besides http and https.
    explicit UrlOpener(Mode mode, std::vector<std::string> extraSchemes = {});

    // Opens url; traced as "open-url URL". False when the URL is refused or,
    // in Launch mode, xdg-open is missing or could not start (nothing else
    // happens then).
    bool open(const std::string& url);

    // Whether open() would accept url: an allowed scheme, no spaces or
    // control characters, and for http and https a host.
    bool accepts(const std::string& url) const;

private:
    Mode mode_;
    std::vector<std::string> schemes_;
    ProcessLauncher launcher_;
};

// Whether url is an http or https URL with a host, in printable ASCII
// without spaces: a link the program may hand on.
bool isWebUrl(const std::string& url);

}  // namespace zvp
