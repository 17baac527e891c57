#include "platform/services/HttpClient.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/ProgramVersion.h"
#include "platform/services/CurlLibrary.h"

#include <algorithm>

namespace zvp {

namespace {

constexpr long kMaxRedirects = 3;
const std::string kUserAgent = std::string("zelvora-pro/") + kProgramVersion;

// Whether an HttpLibrary has set libcurl up; requests are refused before.
std::atomic<bool> libraryReady{false};

// Collects the body and stops the transfer once it would pass the cap.
struct BodySink {
    std::string* body;
    size_t cap;
    bool overflowed = false;

    static size_t write(char* data, size_t size, size_t count, void* userdata) {
        auto* sink = static_cast<BodySink*>(userdata);
        const size_t bytes = size * count;
        if (sink->body->size() + bytes > sink->cap) {
            sink->overflowed = true;
            return 0;  // libcurl ends the transfer with CURLE_WRITE_ERROR
        }
        sink->body->append(data, bytes);
        return bytes;
    }
};

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    if (what.empty()) return;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

HttpLibrary::HttpLibrary() {
    const CurlLibrary* curl = CurlLibrary::get();
    if (!curl) return;
    const CURLcode code = curl->globalInit(CURL_GLOBAL_DEFAULT);
    ok_ = code == CURLE_OK;
    if (!ok_) consoleLog(std::string("http: libcurl set-up failed: ") + curl->easyStrerror(code));
    libraryReady = ok_;
}

HttpLibrary::~HttpLibrary() {
    if (!ok_) return;
    libraryReady = false;
    CurlLibrary::get()->globalCleanup();
}

HttpClient::HttpClient(std::vector<std::string> secrets) : HttpClient(std::move(secrets), Limits{}) {}

HttpClient::HttpClient(std::vector<std::string> secrets, Limits limits)
    : secrets_(std::move(secrets)), limits_(limits) {
    // Longer secrets first, so that a secret containing another is masked whole.
    std::sort(secrets_.begin(), secrets_.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
}

std::string HttpClient::masked(std::string text) const {
    for (const std::string& secret : secrets_) {
        replaceAll(text, secret, "***");
        replaceAll(text, percentEncoded(secret), "***");
    }
    return text;
}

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

    const CurlLibrary* curl = libraryReady ? CurlLibrary::get() : nullptr;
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
    curl->easySetopt(easy, CURLOPT_URL, url.c_str());
    curl->easySetopt(easy, CURLOPT_HTTPGET, 1L);
    curl->easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl->easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
    curl->easySetopt(easy, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
    curl->easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl->easySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl->easySetopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl->easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl->easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));
    curl->easySetopt(easy, CURLOPT_USERAGENT, kUserAgent.c_str());
    curl->easySetopt(easy, CURLOPT_WRITEFUNCTION, &BodySink::write);
    curl->easySetopt(easy, CURLOPT_WRITEDATA, &sink);
    curl->easySetopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl->multiAddHandle(multi, easy);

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
