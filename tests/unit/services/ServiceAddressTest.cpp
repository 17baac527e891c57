/*
 * Runs tables of address texts through serviceBaseUrl, which gives back a scheme, host and port,
 * and servicePage, which also splits off a path with its query. A row whose base is null must be
 * refused with a reason left in why, and the other rows must give exactly the text shown. Rows
 * share no state, so a new case is one more line in a table.
 */
#include "platform/services/ServiceAddress.h"

#include <gtest/gtest.h>

using namespace zvp;

TEST(ServiceAddress, TakesAHostAPortAndAWebSchemeAndNothingElse) {
    const struct {
        const char* text;
        const char* base;  // nullptr: refused
    } cases[] = {
        {"reports.example.com", "https://reports.example.com"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"HTTPS://Reports.Example.COM:443/", "https://reports.example.com:443"},
        {"[::1]:8080", "https://[::1]:8080"},
        {"http://[fe80::1]", "http://[fe80::1]"},
        {"localhost", "https://localhost"},
        {"ftp://reports.example.com", nullptr},
        {"reports.example.com/redeem.php", nullptr},
        {"reports.example.com?x=1", nullptr},
        {"user@reports.example.com", nullptr},
        {"reports.example.com#top", nullptr},
        {"reports example.com", nullptr},
        {"reports..example.com", nullptr},
        {"reports.example.com:0", nullptr},
        {"reports.example.com:65536", nullptr},
        {"reports.example.com:", nullptr},
        {"https://", nullptr},
        {"[::1", nullptr},
        {"[::1]/x", nullptr},
    };
    for (const auto& c : cases) {
        // Fresh for each row, so a reason left by an earlier refusal cannot satisfy the check
        // below.
        std::string why;
        const std::optional<std::string> base = serviceBaseUrl(c.text, &why);
        if (c.base) {
            // Compares the optional with the text itself; an empty optional is simply unequal, so
            // a wrong refusal fails here without being dereferenced.
            EXPECT_EQ(base, c.base) << c.text;
        } else {
            EXPECT_FALSE(base) << c.text << " gave " << base.value_or("");
            EXPECT_FALSE(why.empty()) << c.text;
        }
    }
    // Starts non-empty so that the check below proves the call cleared it.
    std::string why = "unchanged";
    EXPECT_FALSE(serviceBaseUrl("", &why));
    EXPECT_EQ(why, "") << "an empty value is not set, not wrong";
}

TEST(ServiceAddress, APageKeepsItsPathAndQueryButNeverAUserNameOrFragment) {
    const struct {
        const char* text;
        const char* base;  // nullptr: refused
        // A lone slash counts as no path, but a query without a path gains one: "?lang=en" becomes
        // "/?lang=en". Refused rows never have this field read.
        const char* pathAndQuery;
    } cases[] = {
        {"store.example.com", "https://store.example.com", ""},
        {"https://store.example.com/", "https://store.example.com", ""},
        {"https://store.example.com/apps/reviews", "https://store.example.com", "/apps/reviews"},
        {"http://127.0.0.1:8080/reviews?lang=en", "http://127.0.0.1:8080", "/reviews?lang=en"},
        {"store.example.com?lang=en", "https://store.example.com", "/?lang=en"},
        {"[::1]:8443/r", "https://[::1]:8443", "/r"},
        {"https://store.example.com/reviews#top", nullptr, ""},
        {"https://user@store.example.com/reviews", nullptr, ""},
        {"https://store.example.com/my reviews", nullptr, ""},
        {"https://store.example.com:99999/reviews", nullptr, ""},
        {"ftp://store.example.com/reviews", nullptr, ""},
    };
    for (const auto& c : cases) {
        std::string why;
        const std::optional<ServicePage> page = servicePage(c.text, &why);
        if (c.base) {
            // Must stop the test on failure, because the next lines dereference page.
            ASSERT_TRUE(page) << c.text << ": " << why;
            EXPECT_EQ(page->base, c.base) << c.text;
            EXPECT_EQ(page->pathAndQuery, c.pathAndQuery) << c.text;
        } else {
            // The message is built only when the check fails, which is when page holds a value to
            // dereference.
            EXPECT_FALSE(page) << c.text << " gave " << page->base << page->pathAndQuery;
            EXPECT_FALSE(why.empty()) << c.text;
        }
    }
}
