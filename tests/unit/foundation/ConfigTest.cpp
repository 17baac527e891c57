#include "platform/foundation/Config.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;
using namespace zvp;

// Where a comment starts: a '#' at the start of a line or after a blank;
// any other '#' belongs to the value, as in a URL's fragment.
TEST(Config, ACommentStartsOnlyAtTheStartOfALineOrAfterABlank) {
    const fs::path file = fs::temp_directory_path() / ("zvp-config-" + std::to_string(getpid()) + ".conf");
    std::ofstream(file) << "# a whole line of comment = not a key\n"
                           "   # an indented one\n"
                           "store_page_url = https://x.example/p#frag\n"
                           "review_page_url = https://x.example/r#top # the review page\n"
                           "model = iPad\t# after a tab\n"
                           "machine = #nothing but a comment\n"
                           "os_version=4.2#beta\n";
    const Config config = Config::load(file);
    fs::remove(file);

    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"store_page_url", "https://x.example/p#frag"},
        {"review_page_url", "https://x.example/r#top"},
        {"model", "iPad"},
        {"machine", ""},
        {"os_version", "4.2#beta"},
        {"# a whole line of comment", "absent"},
    };
    for (const auto& c : cases) EXPECT_EQ(config.get(c.key, "absent"), c.value) << c.key;
}
