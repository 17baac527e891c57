#include "ServicesTestSupport.h"

#include "platform/foundation/Log.h"
#include "platform/services/CurlLibrary.h"
#include "platform/services/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdarg>
#include <future>
#include <memory>
#include <string>

using namespace zvp;
using namespace zvp::testing;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(library.ok());
        ASSERT_TRUE(server.started()) << "python3 is needed for the test server";
        const std::optional<std::string> line = server.readLine();
        ASSERT_TRUE(line && line->rfind("port ", 0) == 0) << "the test server did not start";
        base = "http://127.0.0.1:" + line->substr(5);
    }

    // The server's next "got TARGET" line: the request has arrived.
    std::string nextRequest() { return server.readLine().value_or("").substr(4); }

    ScopedEnv noProxy{"no_proxy", std::string("*")};  // the test server is local, whatever the machine's proxy
    HttpLibrary library;
    ChildProcess server{{"python3", testScript("http_test_server.py")}};
    std::string base;
};

// The second value is the total time-out, a minute, and the third the cap on a body, 1 MiB. A
// minute is long enough to tell an abort from a time-out.
HttpClient::Limits patientLimits() { return {5'000, 60'000, 1 << 20}; }

// curl_easy_setopt of a libcurl older than 7.85, which knows no protocol
// limits: it refuses them and takes every other option, handed on to the
// real libcurl with the type libcurl's option number names.
CURLcode setoptWithoutProtocolLimits(CURL* easy, CURLoption option, ...) {
    if (option == CURLOPT_PROTOCOLS_STR || option == CURLOPT_REDIR_PROTOCOLS_STR) return CURLE_UNKNOWN_OPTION;
    const auto real = CurlLibrary::get()->easySetopt;
    va_list args;
    va_start(args, option);
    CURLcode code = CURLE_OK;
    switch (option / 10000 * 10000) {
    case CURLOPTTYPE_LONG: code = real(easy, option, va_arg(args, long)); break;
    case CURLOPTTYPE_OFF_T: code = real(easy, option, va_arg(args, curl_off_t)); break;
    default: code = real(easy, option, va_arg(args, void*)); break;  // object and function pointers
    }
    va_end(args);
    return code;
}

}  // namespace

// Works on bytes, not characters: é is C3 A9 in UTF-8 and becomes %C3%A9. A percent sign is
// encoded as well, so a value must pass through only once.
TEST(PercentEncoding, EncodesEverythingButUnreservedBytes) {
    const struct {
        const char* value;
        const char* encoded;
    } cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b&c=d/e?f#g+h", "a%20b%26c%3Dd%2Fe%3Ff%23g%2Bh"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {"%", "%25"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(percentEncoded(c.value), c.encoded) << c.value;
}

TEST_F(HttpClientTest, ReportsStatusBodyOrTheFailureOfEachKindOfReply) {
    // A null body marks a reply that must fail, and errorSays is then looked for in the error
    // text; an empty one is found in any text, so /reset asks only for some error. A failed reply
    // can still have status 200, when its headers came before the failure.
    const struct {
        const char* target;
        long totalTimeoutMs;
        bool completed;
        long status;
        const char* body;
        const char* errorSays;
    } cases[] = {
        {"/ok", 60'000, true, 200, "delivered", ""},
        {"/fail", 60'000, true, 500, "server error", ""},
        {"/empty", 60'000, true, 200, "", ""},
        {"/hang", 1'000, false, 0, nullptr, "timed out"},  // the total time-out ends it
        {"/reset", 60'000, false, 0, nullptr, ""},
        {"/dribble", 1'000, false, 200, nullptr, "timed out"},  // headers come, the body never ends in time
        {"/big", 60'000, false, 200, nullptr, "larger than"},   // announced over the cap: refused
        {"/big-stream", 60'000, false, 200, nullptr, "larger than"},  // read up to the cap, then refused
    };
    for (const auto& c : cases) {
        HttpClient client({}, {5'000, c.totalTimeoutMs, 1 << 20});
        const HttpResult result = client.get(base + c.target);
        EXPECT_EQ(result.completed, c.completed) << c.target << ": " << result.error;
        EXPECT_EQ(result.status, c.status) << c.target;
        EXPECT_FALSE(result.aborted) << c.target;
        if (c.body) {
            EXPECT_EQ(result.body, c.body) << c.target;
        } else {
            EXPECT_FALSE(result.error.empty()) << c.target;
            EXPECT_NE(result.error.find(c.errorSays), std::string::npos) << c.target << ": " << result.error;
            // What was read before the failure may stay in the result, but never more than the cap
            // of 1,048,576 bytes.
            EXPECT_LE(result.body.size(), size_t{1} << 20) << c.target;
        }
    }
}

TEST_F(HttpClientTest, AnOptionLibcurlRefusesFailsTheRequestBeforeAnythingIsSent) {
    CurlLibrary oldCurl = *CurlLibrary::get();
    oldCurl.easySetopt = &setoptWithoutProtocolLimits;
    const HttpResult refused = HttpClient({}, patientLimits(), &oldCurl).get(base + "/echo?refused");
    EXPECT_FALSE(refused.completed);
    EXPECT_FALSE(refused.aborted);
    EXPECT_EQ(refused.status, 0);
    EXPECT_NE(refused.error.find("libcurl refused CURLOPT_PROTOCOLS_STR"), std::string::npos) << refused.error;

    // The server's first request is the next one: the refused one never came.
    EXPECT_TRUE(HttpClient({}, patientLimits()).get(base + "/echo?after").completed);
    EXPECT_EQ(nextRequest(), "/echo?after");
}

TEST_F(HttpClientTest, AbortEndsAHangingRequestAtOnceAndRefusesLaterOnes) {
    HttpClient client({}, patientLimits());
    auto running = std::async(std::launch::async, [&] { return client.get(base + "/hang"); });
    EXPECT_EQ(nextRequest(), "/hang");

    client.abort();
    // A guard against a hang only: the request would otherwise wait a minute,
    // and its result says that the abort ended it.
    ASSERT_EQ(running.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const HttpResult result = running.get();
    EXPECT_TRUE(result.aborted);
    EXPECT_FALSE(result.completed);

    const HttpResult later = client.get(base + "/ok");
    EXPECT_TRUE(later.aborted);
    EXPECT_EQ(later.status, 0);
}

TEST_F(HttpClientTest, TracesTheRequestWithSecretsMaskedAndSendsThemUnchanged) {
    HttpClient client({"s3cr3t", "pa ss"}, patientLimits());
    // The secret "pa ss" stands in the URL as pa%20ss, so the mask must also find the encoded
    // form. "x y" is no secret and stays readable in the trace.
    const std::string url =
        base + "/echo?uuid=ab&k=s3cr3t&p=" + percentEncoded("pa ss") + "&t=" + percentEncoded("x y");
    trace::setEnabled(true);
    ::testing::internal::CaptureStdout();
    const HttpResult result = client.get(url);
    const std::string traced = ::testing::internal::GetCapturedStdout();
    trace::setEnabled(false);

    EXPECT_EQ(result.status, 200);
    // The server sends back the target it received, which shows that the mask touches the trace
    // and not the request.
    EXPECT_EQ(result.body, "/echo?uuid=ab&k=s3cr3t&p=pa%20ss&t=x%20y");
    EXPECT_EQ(traced, "trace http GET " + base + "/echo?uuid=ab&k=***&p=***&t=x%20y\ntrace http done 200\n");
}

// A secret's digits in the host, the port or another value stay as they are.
TEST(HttpClientMasking, OnlyAQueryValueThatIsASecretIsMasked) {
    const HttpClient client({"2", "pa ss"});
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"https://127.0.0.1:18203/redeem.php?k=2&appid=12", "https://127.0.0.1:18203/redeem.php?k=***&appid=12"},
        {"http://h2/2/x?a=22&b=2#2", "http://h2/2/x?a=22&b=***#2"},
        {"http://h/x?p=pa%20ss&q=pa", "http://h/x?p=***&q=pa"},
        {"cannot reach http://h/x?k=2: timed out", "cannot reach http://h/x?k=***: timed out"},
        {"k=", "k="},
    };
    for (const auto& c : cases) EXPECT_EQ(client.masked(c.text), c.shown) << c.text;
}
