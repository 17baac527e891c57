// Opens web links in the desktop's browser, and folders in its file
// manager, with xdg-open. Only http and https URLs (and schemes the caller
// adds, such as a store's own) are opened; anything else is refused, so a
// stored or received text cannot make the desktop run a file or another
// handler; a folder is opened only when it is one. xdg-open is started
// through ProcessLauncher: an argument vector, no shell, never waited for,
// reaped. How it ended reaches the caller on the loop's thread: xdg-open
// that finds no program for a link exits with a failure.
//
// Thread contract: main thread (open() does not block: it only starts the
// program).
#pragma once

#include "platform/services/ProcessLauncher.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zvp {

class RunLoop;

class UrlOpener {
public:
    enum class Mode {
        Launch,     // start xdg-open
        TraceOnly,  // headless runs: the trace line only, no program on the host
    };

    // extraSchemes: lower-case schemes allowed besides http and https.
    // results: the loop the outcome of an opening is told on; none: it is not told.
    explicit UrlOpener(Mode mode, std::vector<std::string> extraSchemes = {}, RunLoop* results = nullptr);

    // Told on the results loop once xdg-open has ended: whether it opened
    // what it was given (always, in TraceOnly mode). A failure is traced as
    // "open-url failed URL: xdg-open exited with N" (or "open-folder failed").
    using Finished = std::function<void(bool opened)>;

    // Opens url; traced as "open-url URL". False when the URL is refused or,
    // in Launch mode, xdg-open is missing or could not start (nothing else
    // happens then, and finished is not called).
    bool open(const std::string& url, Finished finished = {});

    // Opens a folder in the file manager; traced as "open-folder PATH".
    // False when it is not an absolute path of a folder, or as open().
    bool openFolder(const std::filesystem::path& folder, Finished finished = {});

    // Whether open() would accept url: an allowed scheme, no spaces or
    // control characters, and for http and https a host.
    bool accepts(const std::string& url) const;

private:
    // Traces "<what> <target>", starts xdg-open on target, and tells finished.
    bool hand(const std::string& what, const std::string& target, Finished finished);

    Mode mode_;
    std::vector<std::string> schemes_;
    RunLoop* results_;
    // Held by the opener alone: outcomes posted to the loop after it is gone
    // find it gone and do nothing.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
    ProcessLauncher launcher_;  // last: its reaper thread ends first
};

// Whether url is an http or https URL with a host, in printable ASCII
// without spaces: a link the program may hand on.
bool isWebUrl(const std::string& url);

}  // namespace zvp
