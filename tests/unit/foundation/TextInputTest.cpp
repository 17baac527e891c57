// Text from outside the program: numbers typed by a user, files read from
// disk, JSON written from stored bytes.
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/BoundedRead.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NumberText.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using namespace zvp;

// The two parsers differ on purpose: "1e3" is the number 1000 but no whole number, and twenty
// nines round to 1e20 as a double but do not fit a long long.
TEST(NumberText, OnlyAWholeTextThatIsAFiniteNumberCounts) {
    using namespace std::string_literals;
    // The s suffix keeps the NUL bytes: "0.4\0junk"s has 8 characters, while the plain literal
    // would become "0.4" and pass as a number.
    const struct {
        std::string text;
        std::optional<double> number;
        std::optional<long long> whole;
    } cases[] = {
        {"0.42", 0.42, std::nullopt},
        {"-3", -3.0, -3},
        {"1e3", 1000.0, std::nullopt},
        {"0.4\0junk"s, std::nullopt, std::nullopt},  // a NUL byte ends nothing
        {"12\0"s, std::nullopt, std::nullopt},
        {"7 ", std::nullopt, std::nullopt},
        {"0.4x", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"1e400", std::nullopt, std::nullopt},
        {"99999999999999999999", 1e20, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseNumber(c.text), c.number);
        EXPECT_EQ(parseWholeNumber(c.text), c.whole);
    }
    // The largest 64-bit value, 2^64 - 1, still parses; one more gives no number rather than a
    // wrapped or clamped one.
    EXPECT_EQ(parseUnsignedNumber("18446744073709551615"), UINT64_MAX);
    EXPECT_EQ(parseUnsignedNumber("18446744073709551616"), std::nullopt);
    EXPECT_EQ(parseUnsignedNumber("-1"), std::nullopt);
    EXPECT_EQ(parseUnsignedNumber("1e30"), std::nullopt);
}

// Converting a double that does not fit an int is undefined in C++, so such values must give
// nullopt. The fraction is dropped towards zero before the range counts: 2147483647.5 becomes
// INT_MAX, while 2147483648.0 is already one too many.
TEST(NumberText, AFloatBecomesAnIntOnlyWhenItFits) {
    EXPECT_EQ(truncateToInt(3.9), 3);
    EXPECT_EQ(truncateToInt(-3.9), -3);
    EXPECT_EQ(truncateToInt(2147483647.5), INT_MAX);
    EXPECT_EQ(truncateToInt(-2147483648.5), INT_MIN);
    EXPECT_EQ(truncateToInt(2147483648.0), std::nullopt);
    EXPECT_EQ(truncateToInt(1e30), std::nullopt);
    EXPECT_EQ(truncateToInt(std::nan("")), std::nullopt);
    EXPECT_EQ(truncateToInt(-HUGE_VAL), std::nullopt);
}

namespace {
struct OutsideFiles : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // A writable array, because mkdtemp puts the chosen name in place of the X's.
        char pattern[] = "/tmp/zvp-text-XXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(dir); }
};
}  // namespace

// Each case makes one kind of thing at the same path and reads it with a cap of 1024 bytes. The
// FIFO and the endless device would hang a reader that simply opened the file and read to its end,
// so getting an answer at all is part of what is tested.
TEST_F(OutsideFiles, AnOutsideFileIsReadOnlyWhenItIsASmallRegularFile) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
        FileText::Status status;
    } cases[] = {
        {"a small file", [](const fs::path& p) { std::ofstream(p) << "model = iPhone\n"; }, FileText::Status::Read},
        {"no file", [](const fs::path&) {}, FileText::Status::Missing},
        {"a FIFO (open would wait for a writer)", [](const fs::path& p) { mkfifo(p.c_str(), 0644); },
         FileText::Status::Refused},
        {"an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, FileText::Status::Refused},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, FileText::Status::Refused},
        {"one byte over the cap", [](const fs::path& p) { std::ofstream(p) << std::string(1025, 'x'); },
         FileText::Status::Refused},
        {"a sparse gigabyte", [](const fs::path& p) {
             std::ofstream(p) << "x";
             // Growing the file from 1 byte to 2^30 leaves a hole, so it reports a gigabyte while
             // taking up hardly any disk space.
             fs::resize_file(p, 1ull << 30);
         },
         FileText::Status::Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir / "input";
        c.make(file);
        const FileText read = readBoundedFile(file, 1024);
        EXPECT_EQ(read.status, c.status) << read.error;
        if (c.status == FileText::Status::Read) {
            EXPECT_EQ(read.text, "model = iPhone\n");
        } else if (c.status == FileText::Status::Refused) {
            EXPECT_NE(read.error.find(file.string()), std::string::npos) << "the message names the file";
        }
        // The next case needs the name free. remove_all also takes folders, removes a link without
        // touching its target, and accepts that nothing is there, as in the "no file" case.
        fs::remove_all(file);
    }

    // A pseudo-file reports no size: what it holds decides, however long.
    const FileText smaps = readBoundedFile("/proc/self/smaps", 16 * 1024 * 1024);
    EXPECT_TRUE(smaps.ok()) << smaps.error;
    // A reader that trusted the reported size of 0 would return an empty text here.
    EXPECT_GT(smaps.text.size(), 4096u);
    EXPECT_NE(smaps.text.find("Size:"), std::string::npos);
    std::ofstream(dir / "exact") << std::string(1024, 'x');
    EXPECT_EQ(readBoundedFile(dir / "exact", 1024).text.size(), 1024u) << "the cap itself is allowed";

    std::string error;
    // InputFile hands out a stream instead of the text, and refuses a folder or a FIFO with a null
    // pointer; the FIFO has no writer, so open must not wait for one.
    EXPECT_EQ(InputFile::open(dir, &error), nullptr);
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
    mkfifo((dir / "fifo").c_str(), 0644);
    EXPECT_EQ(InputFile::open(dir / "fifo", &error), nullptr);
    std::ofstream(dir / "script") << "wait 1\nquit\n";
    auto script = InputFile::open(dir / "script", &error);
    ASSERT_NE(script, nullptr);
    std::string line;
    std::getline(script->stream(), line);
    EXPECT_EQ(line, "wait 1");
}

TEST_F(OutsideFiles, AWriteThatDidNotReachTheFileIsAFailure) {
    std::string error;
    EXPECT_TRUE(writeWholeFile(dir / "out.png", "picture", &error)) << error;
    EXPECT_EQ(readBoundedFile(dir / "out.png", 100).text, "picture");
    // Each write to /dev/full fails with ENOSPC. A buffered writer may learn of it only when it
    // flushes or closes, so success cannot be reported before that.
    EXPECT_FALSE(writeWholeFile("/dev/full", "picture", &error));
    EXPECT_NE(error.find("No space left"), std::string::npos) << error;
    // The folder "missing" does not exist, and the write must fail rather than report success.
    EXPECT_FALSE(writeWholeFile(dir / "missing" / "out.png", "picture", &error));
    mkfifo((dir / "fifo").c_str(), 0644);
    EXPECT_FALSE(writeWholeFile(dir / "fifo", "picture", &error)) << "no reader: refused, not waited for";
}

TEST(Json, AnyBytesGiveValidJson) {
    using namespace std::string_literals;
    const struct {
        std::string text;
        const char* json;
    } cases[] = {
        {"plain", "\"plain\""},
        {"quote \" and \\ and \n", "\"quote \\\" and \\\\ and \\n\""},
        {"\x01\x7f"s, "\"\\u0001\\u007f\""},
        {"nul \0 byte"s, "\"nul \\u0000 byte\""},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\x8b", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\x8b\""},  // kept as is
        {"\xff\xfe", "\"\\ufffd\\ufffd\""},                      // not UTF-8 at all
        {"cut \xe2\x82", "\"cut \\ufffd\\ufffd\""},               // a sequence cut off
        {"\xc0\xaf", "\"\\ufffd\\ufffd\""},                       // an overlong '/'
        {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},            // a surrogate
        {"\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""}, // beyond U+10FFFF
    };
    for (const auto& c : cases) EXPECT_EQ(Json(c.text).dump(), c.json) << c.json;
}
