// Synchronous HTTP GET requests through libcurl, for the report threads.
// The caller builds the URL, each query value through percentEncoded().
//
// Every request: no signals (CURLOPT_NOSIGNAL, required with threads),
// connect and total time-outs, a cap on the body (a larger body fails the
// request), TLS peer and host verification on, http and https only (also
// for the few redirects followed), and an abort that makes a running request
// return at once (quit). A libcurl that refuses any of these options (one
// too old for the protocol limits) sends nothing: the request fails at once.
//
// Thread contract: get() from any thread, several at once; abort() from any
// thread. HttpLibrary must exist on the main thread before the first get();
// without one every request fails at once.
#pragma once

#include "platform/services/PercentEncoding.h"  // percentEncoded() for query values

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zvp {

struct CurlLibrary;

// libcurl's loading and process-wide set-up (curl_global_init), which is not
// thread-safe: make one on the main thread before any thread may send a
// request, and keep it until those threads have been joined. libcurl is
// loaded only here, so a run that makes none never maps it.
class HttpLibrary {
public:
    HttpLibrary();
    ~HttpLibrary();
    HttpLibrary(const HttpLibrary&) = delete;
    HttpLibrary& operator=(const HttpLibrary&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

struct HttpResult {
    bool completed = false;  // the transfer ended without error (any status)
    bool aborted = false;    // abort() ended it
    long status = 0;         // the reply's status code; 0 without a reply
    std::string body;        // the body as far as read
    std::string error;       // why the transfer failed; empty when completed
};

class HttpClient {
public:
    struct Limits {
        long connectTimeoutMs = 5'000;
        long totalTimeoutMs = 10'000;
        size_t maxBodyBytes = 1 << 20;
    };

    // secrets: query values that must never appear in a trace or log line;
    // a value that is one (as given or percent-encoded) is shown as "***".
    explicit HttpClient(std::vector<std::string> secrets = {});
    // library: libcurl's functions to send with; none means the one loaded.
    HttpClient(std::vector<std::string> secrets, Limits limits, const CurlLibrary* library = nullptr);

    // Sends a GET and waits for the whole reply. Traced as "http GET URL"
    // and "http done STATUS" (after STATUS the reason when it failed).
    HttpResult get(const std::string& url);

    // Ends every running request now and refuses later ones. Thread-safe.
    void abort();
    bool aborted() const { return aborted_; }

    // text with every secret (as given or percent-encoded) that stands as a
    // query value, after an '=' and not followed by a letter or a digit,
    // shown as "***".
    std::string masked(std::string text) const;

private:
    std::vector<std::string> secrets_;  // each as given and percent-encoded
    Limits limits_;
    const CurlLibrary* library_;  // null: CurlLibrary::get()
    std::atomic<bool> aborted_{false};
    std::mutex runningMutex_;
    std::vector<void*> running_;  // CURLM handles of requests in progress; guarded
};

}  // namespace zvp
