// The launch reports against a local HTTP server: which replies count as
// delivered, what the requests carry, that nothing goes out without a host,
// an identifier or once delivered, and that neither the launch nor the quit
// waits for a server that does not answer.
#include "AppFixture.h"
#include "unit/services/ServicesTestSupport.h"

#include "app/ZelvoraProAppDelegate.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProgramVersion.h"
#include "platform/foundation/Timer.h"
#include "platform/services/HttpClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace zvp;
using namespace zvp::testing;

namespace {

constexpr const char* kInstallMarker = "appredeem_app_installed";
constexpr const char* kOpenMarker = "admob_app_open";
// md5("ID") and md5("ID" + "4815162342"): the fixture's device identifier and the secret.
constexpr const char* kHashedIsu = "B718ADEC73E04CE3EC720DD11A06A308";
constexpr const char* kHashedIdAndSecret = "76CB93E82A346E90A266144BB07EFD20";

// The test server, answering every request as one of its targets.
class Server {
public:
    explicit Server(const std::string& answer) : process_({"python3", testScript("http_test_server.py"), "--answer", answer}) {
        const std::optional<std::string> line = process_.readLine();
        if (line && line->rfind("port ", 0) == 0) base_ = "http://127.0.0.1:" + line->substr(5);
    }
    const std::string& base() const { return base_; }
    // The target of the next request to arrive.
    std::string nextRequest() {
        const std::string line = process_.readLine().value_or("<the server ended>");
        return line.rfind("got ", 0) == 0 ? line.substr(4) : line;
    }
    // The next request's target, after a request of our own that marks
    // the point: "/mark" when nothing else arrived before it.
    std::string nextRequestBeforeAMark(HttpClient& http) {
        http.get(base_ + "/mark");
        return nextRequest();
    }

private:
    ChildProcess process_;
    std::string base_;
};

class LaunchReportsTest : public AppFixture {
protected:
    // Every service at base, with the store id and the install secret.
    void configure(const std::string& base, bool adNetwork = false) {
        config.set("install_report_host", base);
        config.set("open_report_host", base);
        config.set("store_app_id", "123456");
        config.set("install_report_secret", "4815162342");
        if (adNetwork) {
            config.set("ad_network_host", base);
            config.set("ad_network_app_id", "0A1B2C3D-0000-4000-8000-00000000ABCD");
            config.set("ad_network_secret", "FFEEDDCC-1111-4222-8333-444455556666");
        }
    }

    // The delegate of a new program (which reads the settings as configured), not launched.
    ZelvoraProAppDelegate& makeDelegate(DeviceTexts texts = {}) { return makeProgram(texts).delegate(); }

    bool marked(const char* name) const { return std::filesystem::exists(paths.documents / name); }

    ScopedEnv noProxy{"no_proxy", std::string("*")};  // the server is local, whatever the machine's proxy
    HttpLibrary library;
    HttpClient http;  // the test's own requests
};

TEST_F(LaunchReportsTest, OnlyA200WithABodyIsADeliveryAndLeavesTheMarker) {
    const struct {
        const char* answer;
        bool delivered;
    } cases[] = {
        {"/ok", true},      {"/fail", false},  {"/empty", false},      {"/created", false},
        {"/reset", false},  {"/big", false},   {"/big-stream", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        for (const char* marker : {kInstallMarker, kOpenMarker}) std::filesystem::remove(paths.documents / marker);
        Server server(c.answer);
        ASSERT_FALSE(server.base().empty()) << "python3 is needed for the test server";
        configure(server.base());
        ZelvoraProAppDelegate& d = makeDelegate();

        // The report operations themselves, on this thread: each returns once its reply is in.
        d.reportAppInstalledToAppReedem();
        EXPECT_EQ(server.nextRequest(), std::string("/redeem.php?uuid=ID&appid=123456&k=") + kHashedIdAndSecret);
        d.reportAppOpenToAdMob();
        EXPECT_EQ(server.nextRequest(), std::string("/f0?isu=") + kHashedIsu + "&md5=1&app_id=123456");
        EXPECT_EQ(marked(kInstallMarker), c.delivered);
        EXPECT_EQ(marked(kOpenMarker), c.delivered);

        // Delivered once: never again. Otherwise: again at the next launch.
        d.reportAppInstalledToAppReedem();
        d.reportAppOpenToAdMob();
        if (c.delivered) {
            EXPECT_EQ(server.nextRequestBeforeAMark(http), "/mark");
        } else {
            EXPECT_EQ(server.nextRequest().substr(0, 11), "/redeem.php");
            EXPECT_EQ(server.nextRequest().substr(0, 4), "/f0?");
        }
    }
}

TEST_F(LaunchReportsTest, NothingGoesOutWithoutAHostAStoreIdOrADeviceIdentifier) {
    Server server("/ok");
    ASSERT_FALSE(server.base().empty());
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> unset;  // keys cleared after configure()
        std::string identifier;
    };
    const Case cases[] = {
        {"no hosts", {{"install_report_host", ""}, {"open_report_host", ""}}, "ID"},
        {"no store id", {{"store_app_id", ""}}, "ID"},
        {"the install report without its secret", {{"install_report_secret", ""}, {"open_report_host", ""}}, "ID"},
        {"no device identifier", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        configure(server.base());
        for (const auto& [key, value] : c.unset) config.set(key, value);
        DeviceTexts texts;
        texts.identifier = c.identifier;
        ZelvoraProAppDelegate& d = makeDelegate(texts);
        EXPECT_EQ(d.hashedISU().has_value(), !c.identifier.empty());
        d.reportAppInstalledToAppReedem();
        d.reportAppOpenToAdMob();
        EXPECT_EQ(server.nextRequestBeforeAMark(http), "/mark");
        EXPECT_FALSE(marked(kInstallMarker));
        EXPECT_FALSE(marked(kOpenMarker));
    }
}

TEST_F(LaunchReportsTest, TheDigestsAreUpperCaseMd5OfTheIdentifierAndOfItWithTheSecret) {
    configure("https://reports.example.com");
    ZelvoraProAppDelegate& d = makeDelegate();
    EXPECT_EQ(d.hashedISU(), kHashedIsu);
    EXPECT_EQ(d.hashedUUIDandAppSecret(), kHashedIdAndSecret);
}

// A server that never answers, or answers one byte a second: the launch
// returns and the loop keeps ticking while the requests hang, and the quit
// ends them by aborting, long before their time-outs.
TEST_F(LaunchReportsTest, NeitherTheLaunchNorTheQuitWaitsForAServerThatHangsOrDribbles) {
    for (const char* answer : {"/hang", "/dribble"}) {
        SCOPED_TRACE(answer);
        Server server(answer);
        ASSERT_FALSE(server.base().empty());
        configure(server.base(), /*adNetwork=*/true);
        ZelvoraProAppDelegate& d = makeDelegate();

        // Everything while the trace is captured is only recorded, and checked
        // after: a failure printed inside the capture would vanish with it.
        trace::setEnabled(true);
        ::testing::internal::CaptureStdout();
        const bool launched = d.applicationDidFinishLaunching();
        std::vector<std::string> arrived;
        for (int i = 0; launched && i < 3; ++i) arrived.push_back(server.nextRequest().substr(0, 4));
        std::sort(arrived.begin(), arrived.end());

        int ticks = 0;
        auto tick = Timer::scheduled(loop(), 1.0, TimerRepeat::Repeating, [&](Timer&) { ++ticks; });
        loop().advanceBy(3.0);
        tick->invalidate();

        stop();  // the quit
        const std::string traced = ::testing::internal::GetCapturedStdout();
        trace::setEnabled(false);

        ASSERT_TRUE(launched);
        EXPECT_EQ(arrived, (std::vector<std::string>{"/con", "/f0?", "/red"}));  // all three were under way
        EXPECT_EQ(ticks, 3);
        size_t aborted = 0;
        for (size_t at = traced.find("failed: aborted"); at != std::string::npos;
             at = traced.find("failed: aborted", at + 1))
            ++aborted;
        EXPECT_EQ(aborted, 3u) << traced;
        EXPECT_FALSE(marked(kInstallMarker));
        EXPECT_FALSE(marked(kOpenMarker));

        // The traces show where each request went, never a secret or what proves one.
        EXPECT_NE(traced.find("/redeem.php?uuid=ID&appid=123456&k=***\n"), std::string::npos) << traced;
        EXPECT_NE(traced.find("&sig=***\n"), std::string::npos) << traced;
        // The connect request names the program's version, the one of the build.
        EXPECT_NE(traced.find(std::string("&version=") + kProgramVersion + "&time="), std::string::npos) << traced;
        for (const char* secret : {"4815162342", kHashedIdAndSecret, "FFEEDDCC-1111-4222-8333-444455556666"})
            EXPECT_EQ(traced.find(secret), std::string::npos) << secret << " in " << traced;
    }
}

}  // namespace
