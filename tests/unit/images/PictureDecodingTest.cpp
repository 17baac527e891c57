// The decoders behind the guarded import: pictures decoded only as large as
// they are needed, in their colours whatever the JPEG's colour space, damage
// a decoder warns of refused, and pictures that declare 100 megapixels in a
// few kilobytes imported or refused within a quarter of a gigabyte.
#include "ImageTestSupport.h"
#include "PictureFixtures.h"

#include "platform/images/ImageDecoder.h"
#include "platform/images/PictureLoader.h"
#include "platform/images/ThemeImage.h"
#include "platform/ui/PhotoEditorView.h"

#include <sys/resource.h>

#include <fstream>
#include <random>
#include <sstream>

using namespace zvp;
using namespace zvp::test;

namespace {

const Rgba kRed{220, 30, 30, 255}, kBlue{30, 40, 220, 255}, kGreen{30, 200, 60, 255}, kYellow{240, 220, 40, 255};

Pixmap quadrants(int w, int h) {
    return paint(w, h, [=](int x, int y) {
        return y < h / 2 ? (x < w / 2 ? kRed : kBlue) : (x < w / 2 ? kGreen : kYellow);
    });
}

// Whether the four quadrants of a decoded picture hold their colours.
::testing::AssertionResult showsQuadrants(const Pixmap& p, int tolerance) {
    const int x0 = p.width / 4, x1 = p.width * 3 / 4, y0 = p.height / 4, y1 = p.height * 3 / 4;
    for (auto check : {near(p, x0, y0, kRed, tolerance), near(p, x1, y0, kBlue, tolerance),
                       near(p, x0, y1, kGreen, tolerance), near(p, x1, y1, kYellow, tolerance)})
        if (!check) return check;
    return ::testing::AssertionSuccess();
}

// The JPEG with the size its first frame header declares changed.
std::string withFrameSize(std::string jpeg, int width, int height) {
    for (size_t at = 2; at + 9 < jpeg.size();) {
        const uint8_t marker = uint8_t(jpeg[at + 1]);
        if (marker == 0xC0 || marker == 0xC2) {
            jpeg[at + 5] = char(height >> 8), jpeg[at + 6] = char(height);
            jpeg[at + 7] = char(width >> 8), jpeg[at + 8] = char(width);
            return jpeg;
        }
        at += 2 + (size_t(uint8_t(jpeg[at + 2])) << 8 | uint8_t(jpeg[at + 3]));
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

// The JPEG with its entropy-coded data replaced by random bytes (none of
// them FF, so the structure still reads as whole).
std::string withRandomScan(std::string jpeg) {
    const size_t sos = jpeg.find("\xFF\xDA");
    const size_t data = sos + 2 + (size_t(uint8_t(jpeg[sos + 2])) << 8 | uint8_t(jpeg[sos + 3]));
    std::mt19937 random(7);
    for (size_t i = data; i + 2 < jpeg.size(); ++i) jpeg[i] = char(random() % 255);
    return jpeg;
}

// The PNG with a smaller height in its header (the CRC made to match): its
// data holds more rows than the header says.
std::string withShorterHeader(std::string png) {
    png[20] = png[21] = png[22] = 0;
    png[23] = char(uint8_t(png[23]) / 2);
    const uint32_t crc = pngCrc(png, 12, 17);
    for (int k = 0; k < 4; ++k) png[29 + size_t(k)] = char(crc >> (24 - 8 * k));
    return png;
}

}  // namespace

struct Decoding : ScratchFolder {};

TEST_F(Decoding, EachFormatIsDecodedJustLargeEnoughWithThePictureInPlace) {
    const Pixmap picture = quadrants(400, 200);
    const struct {
        const char* what;
        std::string bytes;
        int tolerance;
    } files[] = {
        {"PNG", pngBytes(picture), 0},
        {"JPEG", jpegOf(picture), 24},
        {"progressive JPEG", jpegOf(picture, {JpegColours::YCbCr, true}), 24},
        {"lossy WebP", webpOf(picture, false), 24},
        {"lossless WebP", webpOf(picture, true), 0},
    };
    const struct {
        DecodeSize size;
        int width, height;
    } sizes[] = {
        {DecodeSize::full(), 400, 200},
        {DecodeSize::covering(50, 50), 100, 50},          // the shorter side decides
        {DecodeSize::covering(272, 143), 286, 143},
        {DecodeSize::covering(2000, 2000), 400, 200},     // never larger than stored
        {DecodeSize::covering(400, 200, 20'000), 200, 100},  // within 20,000 pixels
    };
    for (const auto& file : files) {
        for (const auto& size : sizes) {
            SCOPED_TRACE(std::string(file.what) + " to " + std::to_string(size.width) + " x " +
                         std::to_string(size.height));
            const ImageResult r = decodeImage(file.bytes, size.size);
            ASSERT_TRUE(r.ok()) << r.error.message;
            EXPECT_EQ(r.image.width, size.width);
            EXPECT_EQ(r.image.height, size.height);
            EXPECT_TRUE(showsQuadrants(r.image, file.tolerance + 4));
        }
    }
    // The box to cover is upright: a picture stored on its side is decoded
    // by its upright shape, and comes out upright.
    const ImageResult turned = decodeImage(withExifOrientation(files[1].bytes, 6), DecodeSize::covering(50, 50));
    ASSERT_TRUE(turned.ok()) << turned.error.message;
    EXPECT_EQ(turned.image.width, 50);
    EXPECT_EQ(turned.image.height, 100);
    EXPECT_TRUE(near(turned.image, 12, 25, kGreen, 28)) << "the bottom left quarter turned to the top left";
}

TEST_F(Decoding, CmykAndYcckJpegsComeOutInTheirColours) {
    const Pixmap picture = paint(64, 32, [](int x, int y) {
        return y < 16 ? (x < 32 ? kRed : kBlue) : (x < 32 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255});
    });
    for (JpegColours colours : {JpegColours::AdobeCmyk, JpegColours::AdobeYcck, JpegColours::PlainCmyk}) {
        SCOPED_TRACE(int(colours));
        const std::string jpeg = jpegOf(picture, {colours});
        for (DecodeSize size : {DecodeSize::full(), DecodeSize::covering(16, 8)}) {
            const ImageResult r = decodeImage(jpeg, size);
            ASSERT_TRUE(r.ok()) << r.error.message;
            const int w = r.image.width, h = r.image.height;
            EXPECT_TRUE(near(r.image, w / 4, h / 4, kRed, 24)) << "red, not blue, and opaque";
            EXPECT_TRUE(near(r.image, w * 3 / 4, h / 4, kBlue, 24));
            EXPECT_TRUE(near(r.image, w / 4, h * 3 / 4, {255, 255, 255, 255}, 12));
            EXPECT_TRUE(near(r.image, w * 3 / 4, h * 3 / 4, {0, 0, 0, 255}, 12));
        }
    }
    // A red CMYK picture imported as a theme is a red theme.
    const ImageResult theme = makeThemeImage(jpegOf(paint(300, 150, [](int, int) { return kRed; }), {JpegColours::AdobeCmyk}));
    ASSERT_TRUE(theme.ok()) << theme.error.message;
    EXPECT_TRUE(near(theme.image, 136, 71, kRed, 24));
}

TEST_F(Decoding, DamageTheDecoderWarnsOfIsARefusal) {
    const Pixmap picture = quadrants(64, 64);
    const std::string jpeg = jpegOf(picture), png = pngBytes(picture);
    std::string lossless = webpOf(picture, true), lossy = webpOf(picture, false);
    for (std::string* webp : {&lossless, &lossy})
        for (size_t i = 40; i < webp->size(); i += 7) (*webp)[i] = char(~(*webp)[i]);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a JPEG whose entropy data is random", withRandomScan(jpeg)},
        {"a JPEG whose frame header claims twice its height", withFrameSize(jpeg, 64, 128)},
        {"a JPEG whose frame header claims half its size", withFrameSize(jpeg, 32, 32)},
        {"a PNG whose header claims fewer rows than it holds", withShorterHeader(png)},
        {"a lossless WebP with flipped bytes", lossless},
        {"a lossy WebP with flipped bytes", lossy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(readImageHeader(c.bytes).ok()) << "the structure reads as whole: the decoder must tell";
        for (DecodeSize size : {DecodeSize::full(), DecodeSize::covering(8, 8)}) {
            const ImageResult r = decodeImage(c.bytes, size);
            EXPECT_FALSE(r.ok());
            EXPECT_TRUE(r.error.problem == ImageProblem::Corrupt || r.error.problem == ImageProblem::Truncated)
                << r.error.message;
        }
    }
}

// --- Picture bombs ---

namespace {

constexpr size_t kMegabyte = 1024 * 1024;

size_t addressSpaceInUse() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0) return size_t(std::stoul(line.substr(7))) * 1024;
    return 0;
}

struct Bomb {
    std::string what;
    std::string bytes;
    bool imports;  // else it is refused as too large for the budget (or damaged)
};

std::vector<Bomb> bombs() {
    const std::string progressive = jpegOf(quadrants(16, 16), {JpegColours::YCbCr, true});
    return {
        {"a 10000 x 10000 PNG of zeros", zeroPng(10000, 10000), true},
        {"the same PNG said to be interlaced", zeroPng(10000, 10000, true), false},
        {"a 16 x 16 progressive JPEG declaring 10000 x 10000", withFrameSize(progressive, 10000, 10000), false},
        {"a 16 x 16 JPEG declaring 10000 x 10000", withFrameSize(jpegOf(quadrants(16, 16)), 10000, 10000), false},
        {"a whole 10000 x 10000 JPEG of one colour", jpegOf(10000, 10000, [](int, int) { return kBlue; }, {JpegColours::YCbCr, false, 50}), true},
        {"a lossless 16383 x 6103 WebP of one colour", oneColourLosslessWebp(16383, 6103, 30, 40, 220), false},
        {"a lossless 4000 x 4000 WebP of one colour", oneColourLosslessWebp(4000, 4000, 30, 40, 220), true},
    };
}

// Each bomb through every way a picture comes in: the theme import, a
// thumbnail of the photo picker and the move-and-scale step's picture. The
// failures, one line each.
std::string importEachBomb(const std::vector<Bomb>& all, const std::filesystem::path& scratch) {
    std::ostringstream failures;
    for (const Bomb& bomb : all) {
        const std::filesystem::path file = scratch / "bomb";
        writeBytes(file, bomb.bytes);
        const ImageResult theme = makeThemeImage(bomb.bytes);
        const ImageResult edited = readImageFile(file, PhotoEditorView::pictureSize());
        const bool thumbnail = thumbnailOfFile(file, PictureLoader::kThumbnailPixels) != nullptr;
        const ImageResult whole = decodeImage(bomb.bytes);
        if (theme.ok() != bomb.imports || edited.ok() != bomb.imports || thumbnail != bomb.imports)
            failures << bomb.what << ": the theme " << (theme.ok() ? "imports" : theme.error.message)
                     << ", the picture to edit " << (edited.ok() ? "reads" : edited.error.message) << "\n";
        if (theme.ok() && edited.ok() && !near(theme.image, 136, 71, pixel(edited.image, 0, 0), 4))
            failures << bomb.what << ": the theme and the picture to edit differ\n";
        if (!whole.ok() && whole.error.message.empty())
            failures << bomb.what << ": refused at full size without a sentence\n";
    }
    return failures.str();
}

}  // namespace

TEST_F(Decoding, PicturesDeclaringAHundredMegapixelsImportOrAreRefusedWithinAQuarterGigabyte) {
    const std::vector<Bomb> all = bombs();
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer reserves terabytes of address space up front: no
    // limit can be set; the imports are still checked for what they do.
    EXPECT_EQ(importEachBomb(all, dir), "");
#else
    // In a child process whose address space may grow by 256 MB at most:
    // what the program maps already does not count, and a decode past the
    // limit would fail its allocation there.
    auto importWithinTheLimit = [&] {
        const rlimit limit{addressSpaceInUse() + 256 * kMegabyte, RLIM_INFINITY};
        if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(3);
        const std::string failures = importEachBomb(all, dir);
        std::fputs(failures.c_str(), stderr);
        std::_Exit(failures.empty() ? 0 : 1);
    };
    EXPECT_EXIT(importWithinTheLimit(), ::testing::ExitedWithCode(0), "");
#endif
}

#if !defined(__SANITIZE_ADDRESS__)
TEST_F(Decoding, RunningOutOfMemoryIsAnAnswerNeverAnAbort) {
    // 100 MB of picture is within the budget; 32 MB more address space is not.
    const std::string png = zeroPng(10000, 10000);
    const std::string lossless = oneColourLosslessWebp(4000, 4000, 1, 2, 3);
    auto decodeWithinTheLimit = [&] {
        const rlimit limit{addressSpaceInUse() + 32 * kMegabyte, RLIM_INFINITY};
        if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(3);
        const ImageResult large = decodeImage(png, DecodeSize::covering(5000, 5000));
        if (large.ok() || large.error.problem != ImageProblem::OutOfMemory) std::_Exit(1);
        std::fprintf(stderr, "%s\n", large.error.message.c_str());
        const ImageResult webp = decodeImage(lossless);
        if (webp.ok() || webp.error.problem != ImageProblem::OutOfMemory) std::_Exit(2);
        std::_Exit(0);
    };
    EXPECT_EXIT(decodeWithinTheLimit(), ::testing::ExitedWithCode(0), "not enough memory");
}
#endif
