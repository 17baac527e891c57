// The guarded way in for pictures from outside: what is refused before a
// pixel is decoded, files that are not regular, EXIF orientation, and the
// crop to the theme size.
#include "ImageTestSupport.h"

#include "platform/images/ImageDecoder.h"
#include "platform/images/ThemeImage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>

using namespace zvp;
using namespace zvp::test;

namespace {

// The closest two colours, blue and green, still differ by 160 in a channel, so a check with a
// tolerance of 24 cannot take one for another.
const Rgba kRed{220, 30, 30, 255}, kBlue{30, 40, 220, 255}, kGreen{30, 200, 60, 255}, kYellow{240, 220, 40, 255};

// PNG stores its numbers high byte first: 30000 is 0x7530 and becomes 00 00 75 30. The braces
// build the string from four chars, so zero bytes stay in it.
std::string be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
// The RIFF container of WebP stores its numbers low byte first.
std::string le32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

// A PNG chunk; the CRC is left zero: the refusals come before any decoder.
std::string chunk(const std::string& type, const std::string& data) {
    // The length field counts the data alone, not the type or the CRC; the IHDR below therefore
    // announces 4 + 4 + 5 = 13 bytes.
    return be32(uint32_t(data.size())) + type + data + std::string(4, '\0');
}

// Gives a complete chain of chunks with a freely chosen size and one byte of pixel data, so a huge
// picture can be claimed in a few dozen bytes.
std::string pngHeaderOnly(uint32_t w, uint32_t h) {
    // The five bytes after the size are bit depth 8, colour type 6 (RGBA) and three zeros. The
    // explicit count is needed, since a plain literal would end at the first zero.
    return "\x89PNG\r\n\x1A\n" + chunk("IHDR", be32(w) + be32(h) + std::string("\x08\x06\0\0\0", 5)) +
           chunk("IDAT", "x") + chunk("IEND", "");
}

// SOI, one frame header and EOI, with no scan between them. A size within the limits therefore
// still ends as Corrupt.
std::string jpegFrameOnly(uint16_t w, uint16_t h) {
    std::string sof = "\xFF\xD8\xFF\xC0";
    // The segment length 0x11 is 17: two bytes for itself, one for the precision, four for the
    // size, one for the component count and three for each of three components.
    sof += std::string("\0\x11\x08", 3);
    // JPEG puts the height before the width, both high byte first.
    sof += char(h >> 8), sof += char(h & 0xFF), sof += char(w >> 8), sof += char(w & 0xFF);
    sof += std::string("\x03\x01\x22\0\x02\x11\x01\x03\x11\x01", 10);
    return sof + "\xFF\xD9";
}

// claimedExtra raises the size in the RIFF header without adding bytes, which makes a container
// that looks cut short.
std::string webpContainer(const std::string& type, const std::string& data, int claimedExtra = 0) {
    std::string body = "WEBP" + type + le32(uint32_t(data.size())) + data;
    // RIFF chunks are padded to an even length. The pad byte counts in the container's size but
    // not in the chunk's: 13 bytes of vp8l data make a body of 25, padded to 26.
    if (body.size() % 2) body += '\0';
    return "RIFF" + le32(uint32_t(body.size()) + uint32_t(claimedExtra)) + body;
}

std::string vp8l(uint32_t w, uint32_t h) {
    // After the signature byte come 14 bits of width less one, then 14 bits of height less one.
    // For 10 x 10 that is 9 | 9 << 14 = 0x24009, stored as 09 40 02 00.
    return "\x2F" + le32((w - 1) | (h - 1) << 14) + std::string(8, '\x55');  // garbage after the header
}

// The extended header holds 24 bits per side, again less one, after four bytes left zero here. A
// side of 20000 needs it, as the 14 bits of vp8l end at 16384.
std::string vp8x(uint32_t w, uint32_t h) {
    std::string d(4, '\0');
    for (uint32_t v : {w - 1, h - 1}) d += char(v), d += char(v >> 8), d += char(v >> 16);
    return d;
}

Pixmap halves(int w, int h, Rgba left, Rgba right) {
    return paint(w, h, [&](int x, int) { return x < w / 2 ? left : right; });
}

}  // namespace

// Both files are made anew for each test, so a test may cut or damage its copies freely.
struct ImportGuard : ScratchFolder {
    std::string png, jpeg;
    void SetUp() override {
        // Must come first: it empties and creates dir, where jpegBytes writes its scratch file.
        ScratchFolder::SetUp();
        png = pngBytes(halves(40, 20, kRed, kBlue));
        jpeg = jpegBytes(halves(64, 32, kRed, kBlue), dir / "scratch.jpg");
    }
};

TEST_F(ImportGuard, RefusesWhatIsNotAWholeSensiblePictureBeforeDecodingIt) {
    // This has just 100,000 pixels, so its refusal as TooManyPixels has to come from a bound on a
    // side, not on the area.
    std::string tall = pngBytes(paint(1, 100000, [](int, int) { return kGreen; }));
    std::string corruptPng = png;
    // The position found is that of the chunk type, so the data starts four bytes later. The
    // length before the type is left alone, which is why Corrupt is expected and not Truncated.
    const size_t idat = corruptPng.find("IDAT");
    for (size_t i = idat + 4; i < idat + 24; ++i) corruptPng[i] = '\x5A';
    // The frame, then a thousand empty scans before EOI; the header stage
    // alone refuses them (it lets 500 through to the decoder).
    auto scans = [](int count) {
        std::string jpeg = jpegFrameOnly(10, 10);
        // Takes off the EOI so that the scans go before it; it is put back on return.
        jpeg.resize(jpeg.size() - 2);
        // Each scan is a marker and a header of eight bytes, length included, naming one component
        // and the full range 0 to 63. No coded data follows.
        for (int i = 0; i < count; ++i) jpeg += std::string("\xFF\xDA\0\x08\x01\x01\0\0\x3F\0", 10);
        return jpeg + "\xFF\xD9";
    };
    const std::string manyScans = scans(1000);
    // With the next line this places the limit on scans somewhere from 500 to 999.
    EXPECT_TRUE(readImageHeader(scans(500)).ok());
    EXPECT_EQ(readImageHeader(manyScans).error.problem, ImageProblem::Corrupt);
    // The cuts are chosen by structure: IEND is 12 bytes (length, type, CRC) and EOI is two. The
    // header-only files have neither valid checksums nor real pixels, so an answer of
    // TooManyPixels shows that the size is judged before the rest.
    const struct {
        const char* what;
        std::string bytes;
        ImageProblem problem;
    } cases[] = {
        {"a whole PNG", png, ImageProblem::None},
        {"a whole JPEG", jpeg, ImageProblem::None},
        {"a PNG with bytes after IEND", png + "trailing", ImageProblem::None},
        {"a JPEG with bytes after EOI", jpeg + "trailing", ImageProblem::None},
        {"an empty file", "", ImageProblem::NotAnImage},
        {"text", "just some notes, named .png", ImageProblem::NotAnImage},
        {"only the PNG signature", png.substr(0, 8), ImageProblem::Truncated},
        {"a PNG cut in its data", png.substr(0, png.size() / 2), ImageProblem::Truncated},
        {"a PNG without IEND", png.substr(0, png.size() - 12), ImageProblem::Truncated},
        {"a PNG with damaged data", corruptPng, ImageProblem::Corrupt},
        {"a JPEG cut in its scan", jpeg.substr(0, jpeg.size() * 3 / 5), ImageProblem::Truncated},
        {"a JPEG cut in a segment", jpeg.substr(0, 30), ImageProblem::Truncated},
        {"a JPEG without EOI", jpeg.substr(0, jpeg.size() - 2), ImageProblem::Truncated},
        {"a 1 x 100000 PNG", tall, ImageProblem::TooManyPixels},
        {"a 30000 x 30000 PNG header", pngHeaderOnly(30000, 30000), ImageProblem::TooManyPixels},
        {"a 16384 x 8192 PNG header (134 megapixels)", pngHeaderOnly(16384, 8192), ImageProblem::TooManyPixels},
        {"a 30000 x 30000 JPEG frame", jpegFrameOnly(30000, 30000), ImageProblem::TooManyPixels},
        {"a PNG of width 0", pngHeaderOnly(0, 10), ImageProblem::Corrupt},
        {"a JPEG frame without a scan", jpegFrameOnly(10, 10), ImageProblem::Corrupt},
        {"a JPEG of a thousand scans", manyScans, ImageProblem::Corrupt},
        {"a 20000 x 20000 WebP canvas", webpContainer("VP8X", vp8x(20000, 20000)), ImageProblem::TooManyPixels},
        {"a WebP whose container is cut", webpContainer("VP8L", vp8l(10, 10), 100), ImageProblem::Truncated},
        {"a WebP with damaged data", webpContainer("VP8L", vp8l(10, 10)), ImageProblem::Corrupt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ImageResult decoded = decodeImage(c.bytes);
        EXPECT_EQ(decoded.error.problem, c.problem) << decoded.error.message;
        // A refusal carries a sentence and no pixels, so a partly decoded picture cannot be used
        // by mistake.
        if (c.problem != ImageProblem::None) {
            EXPECT_FALSE(decoded.error.message.empty());
            EXPECT_TRUE(decoded.image.rgba.empty());
        }
        // The theme path must refuse for the same reason as the plain decoder, and bring what it
        // accepts to 272 x 143, small pictures such as the 40 x 20 PNG included.
        const ImageResult theme = makeThemeImage(c.bytes);
        EXPECT_EQ(theme.error.problem, c.problem);
        if (theme.ok()) {
            EXPECT_EQ(theme.image.width, 272);
            EXPECT_EQ(theme.image.height, 143);
        }
    }
}

TEST_F(ImportGuard, DamagedFilesGiveAnAnswerNeverACrash) {
    // Bytes flipped, runs overwritten and ends cut, from a fixed seed: each
    // one decodes or is refused with a sentence, and what decodes is a
    // whole theme picture. (The sanitizer build runs this too.)
    std::mt19937 random(20240611);
    int refused = 0;
    // The WebP is garbage after its header even before any edit, so it tests the refusing path;
    // the PNG and the JPEG start out whole.
    for (const std::string& original : {png, jpeg, webpContainer("VP8L", vp8l(40, 20))}) {
        for (int round = 0; round < 300; ++round) {
            // Starting from the original each round keeps the damage from piling up: a round has
            // one to six edits.
            std::string bytes = original;
            const int edits = 1 + int(random() % 6);
            for (int e = 0; e < edits; ++e) {
                // The remainder needs a non-empty string, which the lower bound of one byte in the
                // cut below guarantees.
                const size_t at = random() % bytes.size();
                switch (random() % 3) {
                    case 0: bytes[at] = char(bytes[at] ^ (1 << (random() % 8))); break;
                    // Eight bytes always go in, but fewer may come out near the end: with three
                    // bytes left the file grows by five.
                    case 1: bytes.replace(at, std::min<size_t>(8, bytes.size() - at), 8, char(random())); break;
                    case 2: bytes.resize(std::max<size_t>(at, 1)); break;
                }
            }
            const ImageResult r = makeThemeImage(bytes);
            if (r.ok()) {
                EXPECT_EQ(r.image.width, 272);
                EXPECT_EQ(r.image.rgba.size(), size_t(272 * 143 * 4));
            } else {
                EXPECT_FALSE(r.error.message.empty());
                ++refused;
            }
        }
    }
    // The WebP can account for at most 300 refusals, so a larger count proves that damaged PNG or
    // JPEG files were refused too.
    EXPECT_GT(refused, 300);
}

TEST_F(ImportGuard, PixelsComeOutAsStoredWithTheirAlpha) {
    // Alpha runs from 60 to 220 and is never 0 or 255, so colours multiplied by alpha, or an alpha
    // that was dropped, would show in the comparison.
    const Pixmap original = paint(5, 3, [](int x, int y) { return Rgba{uint8_t(x * 50), uint8_t(y * 100), 7, uint8_t(60 + x * 40)}; });
    const ImageResult fromPng = decodeImage(pngBytes(original));
    ASSERT_TRUE(fromPng.ok()) << fromPng.error.message;
    EXPECT_EQ(fromPng.image.rgba, original.rgba);

    const ImageResult fromJpeg = decodeImage(jpeg);
    ASSERT_TRUE(fromJpeg.ok()) << fromJpeg.error.message;
    EXPECT_EQ(fromJpeg.image.width, 64);
    // Both points lie about 24 pixels from the edge between the colours, away from the blur of
    // JPEG. The alpha is compared too, so it must come out opaque.
    EXPECT_TRUE(near(fromJpeg.image, 8, 16, kRed, 24));
    EXPECT_TRUE(near(fromJpeg.image, 56, 16, kBlue, 24));
}

TEST_F(ImportGuard, ExifOrientationTurnsAndMirrorsThePicture) {
    // Stored 64 x 32 in four colours: red | blue over green | yellow.
    const Pixmap quadrants = paint(64, 32, [](int x, int y) {
        return y < 16 ? (x < 32 ? kRed : kBlue) : (x < 32 ? kGreen : kYellow);
    });
    const std::string stored = jpegBytes(quadrants, dir / "quadrants.jpg");
    const struct {
        int orientation;
        Rgba topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {1, kRed, kBlue, kGreen, kYellow},
        {2, kBlue, kRed, kYellow, kGreen},   // mirrored left to right
        {3, kYellow, kGreen, kBlue, kRed},   // half a turn
        {4, kGreen, kYellow, kRed, kBlue},   // mirrored top to bottom
        {5, kRed, kGreen, kBlue, kYellow},   // mirrored along the diagonal
        {6, kGreen, kRed, kYellow, kBlue},   // a quarter turn clockwise
        {7, kYellow, kBlue, kGreen, kRed},   // mirrored along the other diagonal
        {8, kBlue, kYellow, kRed, kGreen},   // a quarter turn anticlockwise
        {9, kRed, kBlue, kGreen, kYellow},   // not an orientation: left as it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        const ImageResult r = decodeImage(withExifOrientation(stored, c.orientation));
        ASSERT_TRUE(r.ok()) << r.error.message;
        // Orientations 5 to 8 swap the sides, so 64 x 32 becomes 32 x 64.
        const bool turned = c.orientation >= 5 && c.orientation <= 8;
        // The size is asserted, not just expected, because pixel() does not check the coordinates
        // taken from it.
        ASSERT_EQ(r.image.width, turned ? 32 : 64);
        ASSERT_EQ(r.image.height, turned ? 64 : 32);
        // Six less than the size is five pixels in from the last one: 58 in a row of 64, matching
        // 5 on the left.
        const int right = r.image.width - 6, bottom = r.image.height - 6;
        EXPECT_TRUE(near(r.image, 5, 5, c.topLeft, 24));
        EXPECT_TRUE(near(r.image, right, 5, c.topRight, 24));
        EXPECT_TRUE(near(r.image, 5, bottom, c.bottomLeft, 24));
        EXPECT_TRUE(near(r.image, right, bottom, c.bottomRight, 24));
    }
}

TEST_F(ImportGuard, OnlyRegularFilesAreReadAndNeverWhenTooLarge) {
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a reader
    // that did not guard against it would hang.
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder.png");
    writeBytes(dir / "notes.png", "shopping: bread, milk");
    writeBytes(dir / "empty.jpg", "");
    writeBytes(dir / "photo.dat", jpeg);  // a picture whatever its name
    {
        // Sparse: 65 MB on paper, nothing on disk.
        const int fd = ::open((dir / "huge.png").c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t(kMaxImageFileBytes) + 1024 * 1024), 0);
        ::close(fd);
    }
    // The expected NotAnImage, not Unreadable, means that a link is followed and its target judged
    // by content.
    std::filesystem::create_symlink("/etc/passwd", dir / "IMAGE_0002.PNG");
    const struct {
        std::filesystem::path file;
        ImageProblem problem;
    } cases[] = {
        {dir / "pipe.png", ImageProblem::Unreadable},
        {"/dev/zero", ImageProblem::Unreadable},
        {dir / "folder.png", ImageProblem::Unreadable},
        {dir / "missing.png", ImageProblem::Unreadable},
        {dir / "huge.png", ImageProblem::FileTooLarge},
        {dir / "notes.png", ImageProblem::NotAnImage},
        {dir / "empty.jpg", ImageProblem::NotAnImage},
        {dir / "IMAGE_0002.PNG", ImageProblem::NotAnImage},
        {dir / "photo.dat", ImageProblem::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        const ImageResult r = readImageFile(c.file);
        EXPECT_EQ(r.error.problem, c.problem) << r.error.message;
        if (!r.ok()) {
            EXPECT_EQ(r.error.message.find(dir.string()), std::string::npos) << "no path in the sentence";
        }
    }
}

// The scale is the larger of 272 / width and 143 / height, so the picture covers both sides and
// overhangs on at most one.
TEST(CropImage, ScalesToFillTheSkinAreaCentredAndCutsTheRestEvenly) {
    // Marker bands show where the picture lands: the colour of the canvas's
    // first column or row, and of its last.
    const struct {
        const char* what;
        Pixmap picture;
        // Tells whether the bands are columns or rows, and so where the samples below are taken.
        bool alongX;
        Rgba first, last;
    } cases[] = {
        // 2000 x 1000 is scaled by 0.143 and drawn at x = -7: the 49 source
        // columns on each side fall off, the next ones show.
        {"2000 x 1000",
         paint(2000, 1000, [](int x, int) { return x < 48 || x >= 1952 ? kGreen : x < 56 || x >= 1944 ? kRed : kBlue; }),
         true, kRed, kRed},
        // 500 x 500 is scaled by 0.544 and drawn at y = -64.5: 118.6 rows fall off above and below.
        {"500 x 500", paint(500, 500, [](int, int y) { return y < 118 || y >= 382 ? kGreen : y < 124 || y >= 376 ? kRed : kBlue; }),
         false, kRed, kRed},
        // A picture of the theme's size is drawn as it is.
        {"272 x 143", paint(272, 143, [](int x, int) { return x == 0 ? kRed : x == 271 ? kGreen : kBlue; }), true, kRed,
         kGreen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Pixmap out = cropImage(c.picture);
        ASSERT_EQ(out.width, 272);
        ASSERT_EQ(out.height, 143);
        // Samples sit in the middle of the first and last column, (0, 71) and (271, 71), or of the
        // first and last row, (136, 0) and (136, 142).
        const int lastX = c.alongX ? 271 : 136, lastY = c.alongX ? 71 : 142;
        const int firstX = c.alongX ? 0 : 136, firstY = c.alongX ? 71 : 0;
        // The bands shrink to a few output pixels at most, so scaling may mix in a neighbour; the
        // centre is plain blue and gets a tighter bound.
        EXPECT_TRUE(near(out, firstX, firstY, c.first, 12));
        EXPECT_TRUE(near(out, lastX, lastY, c.last, 12));
        EXPECT_TRUE(near(out, 136, 71, kBlue, 4));
    }
    // Neighbouring pixels differ everywhere, so a shift by one or any smoothing would break the
    // exact comparison. Red wraps after column 255.
    const Pixmap exact = paint(272, 143, [](int x, int y) { return Rgba{uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255}; });
    EXPECT_EQ(cropImage(exact).rgba, exact.rgba) << "a picture of the theme's size is not touched";
}
