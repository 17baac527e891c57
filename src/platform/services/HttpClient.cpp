#include "platform/services/HttpClient.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/ProgramVersion.h"
#include "platform/services/CurlLibrary.h"

#include <algorithm>
#include <cctype>

namespace zvp {

namespace {

constexpr long kMaxRedirects = 3;
const std::string kUserAgent = std::string("zelvora-pro/") + kProgramVersion;

// Whether an HttpLibrary has set libcurl up; requests are refused before.
std::atomic<bool> libraryReady{false};

// Collects the body and stops the transfer once it would pass the cap.
struct BodySink {
    // Not owned: it points at the result's body, so what was read before a failure stays in the
    // result.
    std::string* body;
    size_t cap;
    bool overflowed = false;

    static size_t write(char* data, size_t size, size_t count, void* userdata) {
        auto* sink = static_cast<BodySink*>(userdata);
        const size_t bytes = size * count;
        // A chunk that would cross the cap is dropped whole. With a cap of 1,048,576 and 1,048,000
        // bytes held, a chunk of 1,000 is refused and the body stays at 1,048,000; reaching the
        // cap exactly is accepted.
        if (sink->body->size() + bytes > sink->cap) {
            sink->overflowed = true;
            return 0;  // libcurl ends the transfer with CURLE_WRITE_ERROR
        }
        sink->body->append(data, bytes);
        return bytes;
    }
};

// Masks each occurrence of secret that stands as a query value: right after
// an '=', and not followed by a letter or a digit (which would make it part
// of a longer value).
void maskValue(std::string& text, const std::string& secret) {
    for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 1)) {
        const size_t after = at + secret.size();
        if (at == 0 || text[at - 1] != '=') continue;
        if (after < text.size() && std::isalnum(static_cast<unsigned char>(text[after]))) continue;
        text.replace(at, secret.size(), "***");
    }
}

}  // namespace

HttpLibrary::HttpLibrary() {
    const CurlLibrary* curl = CurlLibrary::get();
    if (!curl) return;
    const CURLcode code = curl->globalInit(CURL_GLOBAL_DEFAULT);
    ok_ = code == CURLE_OK;
    if (!ok_) consoleLog(std::string("http: libcurl set-up failed: ") + curl->easyStrerror(code));
    // Raised only after globalInit has returned, so a get() that reads true finds libcurl set up.
    // On failure it stays false and requests are refused.
    libraryReady = ok_;
}

HttpLibrary::~HttpLibrary() {
    if (!ok_) return;
    // Lowered before the clean-up so that a get() starting now is turned away.
    libraryReady = false;
    CurlLibrary::get()->globalCleanup();
}

HttpClient::HttpClient(std::vector<std::string> secrets) : HttpClient(std::move(secrets), Limits{}) {}

HttpClient::HttpClient(std::vector<std::string> secrets, Limits limits, const CurlLibrary* library)
    : limits_(limits), library_(library) {
    for (std::string& secret : secrets) {
        if (secret.empty()) continue;
        secrets_.push_back(percentEncoded(secret));
        secrets_.push_back(std::move(secret));
    }
    // Longer secrets first, so that a secret that begins another is masked whole.
    std::sort(secrets_.begin(), secrets_.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
}

std::string HttpClient::masked(std::string text) const {
    // Only a value is masked: a secret's digits elsewhere (in the host, the
    // port, inside another value) are left as they are.
    for (const std::string& secret : secrets_) maskValue(text, secret);
    return text;
}

// The flag is set before the wake-ups: a request woken first could find it still false and go back
// to waiting. Nothing clears it, so the client refuses requests from then on. The lock keeps the
// listed handles valid, because get() takes its handle off the list under the same lock before
// destroying it.
void HttpClient::abort() {
    aborted_ = true;
    std::lock_guard lock(runningMutex_);
    // A request under way means libcurl is loaded.
    for (void* multi : running_) CurlLibrary::get()->multiWakeup(static_cast<CURLM*>(multi));
}

HttpResult HttpClient::get(const std::string& url) {
    HttpResult result;
    trace::emit("http GET " + masked(url));
    auto finish = [&](std::string error) {
        result.error = masked(std::move(error));
        result.completed = result.error.empty();
        trace::emit("http done " + std::to_string(result.status) +
                    (result.completed ? "" : " failed: " + result.error));
        return result;
    };
    if (aborted_) {
        result.aborted = true;
        return finish("aborted");
    }

    const CurlLibrary* curl = !libraryReady ? nullptr : library_ ? library_ : CurlLibrary::get();
    if (!curl) return finish("libcurl is not set up");
    CURL* easy = curl->easyInit();
    CURLM* multi = curl->multiInit();
    if (!easy || !multi) {
        if (easy) curl->easyCleanup(easy);
        if (multi) curl->multiCleanup(multi);
        return finish("libcurl could not make a request");
    }

    BodySink sink{&result.body, limits_.maxBodyBytes};
    char errorBuffer[CURL_ERROR_SIZE] = "";
    // Every option must take, or the request is not sent: a libcurl older
    // than 7.85 knows no protocol limits, and a request without them could
    // be redirected to any protocol it speaks.
    std::string refused;  // the first option libcurl did not take, and why
    auto set = [&](CURLoption option, const char* name, auto value) {
        if (!refused.empty()) return;
        if (const CURLcode code = curl->easySetopt(easy, option, value); code != CURLE_OK)
            refused = std::string("libcurl refused ") + name + " (" + curl->easyStrerror(code) + ")";
    };
#define ZVP_SET(option, value) set(option, #option, value)
    ZVP_SET(CURLOPT_URL, url.c_str());
    ZVP_SET(CURLOPT_HTTPGET, 1L);
    ZVP_SET(CURLOPT_NOSIGNAL, 1L);
    ZVP_SET(CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
    ZVP_SET(CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
    ZVP_SET(CURLOPT_PROTOCOLS_STR, "http,https");
    ZVP_SET(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    ZVP_SET(CURLOPT_FOLLOWLOCATION, 1L);
    ZVP_SET(CURLOPT_MAXREDIRS, kMaxRedirects);
    ZVP_SET(CURLOPT_SSL_VERIFYPEER, 1L);
    ZVP_SET(CURLOPT_SSL_VERIFYHOST, 2L);
    ZVP_SET(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));
    ZVP_SET(CURLOPT_USERAGENT, kUserAgent.c_str());
    ZVP_SET(CURLOPT_WRITEFUNCTION, &BodySink::write);
    ZVP_SET(CURLOPT_WRITEDATA, &sink);
    ZVP_SET(CURLOPT_ERRORBUFFER, errorBuffer);
#undef ZVP_SET
    if (refused.empty()) {
        if (const CURLMcode m = curl->multiAddHandle(multi, easy); m != CURLM_OK)
            refused = std::string("libcurl could not start the request (") + curl->multiStrerror(m) + ")";
    }
    if (!refused.empty()) {
        curl->easyCleanup(easy);
        curl->multiCleanup(multi);
        return finish(refused + "; nothing was sent");
    }

    // Registered before the first look at the flag, so that an abort() from
    // now on either is seen by that look or wakes the poll below.
    {
        std::lock_guard lock(runningMutex_);
        running_.push_back(multi);
    }
    std::string failure;
    CURLcode code = CURLE_OK;
    bool done = false;
    while (!done) {
        if (aborted_) {
            result.aborted = true;
            failure = "aborted";
            break;
        }
        int running = 0;
        CURLMcode m = curl->multiPerform(multi, &running);
        if (m == CURLM_OK && running == 0) {
            done = true;
            int left = 0;
            while (CURLMsg* message = curl->multiInfoRead(multi, &left))
                if (message->msg == CURLMSG_DONE) code = message->data.result;
            break;
        }
        if (m == CURLM_OK) m = curl->multiPoll(multi, nullptr, 0, 1000, nullptr);
        if (m != CURLM_OK) {
            failure = curl->multiStrerror(m);
            break;
        }
    }
    {
        std::lock_guard lock(runningMutex_);
        running_.erase(std::find(running_.begin(), running_.end(), multi));
    }

    // Without a reply there is no code to read: the status stays 0, as it should.
    curl->easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
    if (done && code != CURLE_OK) {
        if (sink.overflowed || code == CURLE_FILESIZE_EXCEEDED)
            failure = "the body is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes";
        else
            failure = errorBuffer[0] ? errorBuffer : curl->easyStrerror(code);
    }
    curl->multiRemoveHandle(multi, easy);
    curl->easyCleanup(easy);
    curl->multiCleanup(multi);
    return finish(failure);
}

}  // namespace zvp
