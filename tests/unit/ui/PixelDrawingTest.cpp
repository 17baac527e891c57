#include "UiFixture.h"

#include "platform/ui/ImageView.h"
#include "platform/images/ImageHeader.h"
#include "platform/ui/PixelDrawing.h"

#include <sys/stat.h>

#include <array>
#include <fstream>

using namespace zvp;
using namespace zvp::test;

namespace {

std::array<int, 4> at(const Pixmap& p, int x, int y) {
    const uint8_t* px = &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
    return {px[0], px[1], px[2], px[3]};
}

::testing::AssertionResult near(std::array<int, 4> got, std::array<int, 4> want, int tolerance = 2) {
    for (size_t k = 0; k < 4; ++k)
        if (std::abs(got[k] - want[k]) > tolerance)
            return ::testing::AssertionFailure() << "(" << got[0] << ", " << got[1] << ", " << got[2] << ", " << got[3]
                                                 << ") is not (" << want[0] << ", " << want[1] << ", " << want[2]
                                                 << ", " << want[3] << ")";
    return ::testing::AssertionSuccess();
}

struct PixelDrawingTest : UiFixture {
    // A 40 x 20 view at some place on screen, moved, faded and hidden: none
    // of that shows in its own pixels. Red on top, a blue child on the bottom
    // half, half-covered by a translucent white one.
    std::shared_ptr<View> skin = std::make_shared<View>(Rect{100, 200, 40, 20});

    void SetUp() override {
        UiFixture::SetUp();
        skin->setBackgroundColor({1, 0, 0, 1});
        skin->setTransform(AffineTransform::scale(3, 3));
        skin->setAlpha(0.2f);
        skin->setHidden(true);
        auto bottom = std::make_shared<View>(Rect{0, 10, 40, 10});
        bottom->setBackgroundColor({0, 0, 1, 1});
        skin->addSubview(bottom);
        auto veil = std::make_shared<View>(Rect{20, 0, 20, 20});
        veil->setBackgroundColor({1, 1, 1, 0.5f});
        skin->addSubview(veil);
    }
};

}  // namespace

TEST_F(PixelDrawingTest, DrawsAViewAndItsSubviewsInItsOwnSpace) {
    auto pixels = ui.pixelDrawing.drawView(*skin, 40, 20, AffineTransform::identity());
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 40);
    EXPECT_EQ(pixels->height, 20);
    EXPECT_TRUE(near(at(*pixels, 5, 2), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(*pixels, 5, 17), {0, 0, 255, 255}));
    EXPECT_TRUE(near(at(*pixels, 30, 2), {255, 128, 128, 255}));  // half white over red
}

TEST_F(PixelDrawingTest, AFlippedPlacementMirrorsTheBottomRowsAndNothingDrawnStaysTransparent) {
    // The reflection's set-up: y goes to 20 - y, so an image 8 high holds the
    // bottom 8 rows upside down.
    const int h = 8;
    const AffineTransform flip = AffineTransform::translation(0, 20).concat(AffineTransform::scale(1, -1));
    auto mirrored = ui.pixelDrawing.drawView(*skin, 40, h, flip);
    ASSERT_TRUE(mirrored);
    EXPECT_EQ(mirrored->height, h);
    EXPECT_TRUE(near(at(*mirrored, 5, 0), {0, 0, 255, 255}));  // the top row is the view's bottom row
    EXPECT_TRUE(near(at(*mirrored, 5, h - 1), {0, 0, 255, 255}));
    EXPECT_TRUE(near(at(*mirrored, 30, 0), {128, 128, 255, 255}));  // the veil mirrored with it

    // An image is mirrored the same way: red over blue comes out blue over red.
    auto picture = std::make_shared<ImageView>(Rect{0, 0, 10, 20});
    picture->setImage(ImageSource::fromPixels(std::make_shared<Pixmap>(Pixmap{1, 2, {255, 0, 0, 255, 0, 0, 255, 255}})));
    auto flipped = ui.pixelDrawing.drawView(*picture, 10, 20, flip);
    ASSERT_TRUE(flipped);
    EXPECT_TRUE(near(at(*flipped, 5, 1), {0, 0, 255, 255}, 8));
    EXPECT_TRUE(near(at(*flipped, 5, 18), {255, 0, 0, 255}, 8));

    // A translucent view over nothing keeps its own colour and alpha.
    auto veil = std::make_shared<View>(Rect{0, 0, 10, 10});
    veil->setBackgroundColor({1, 0.5f, 0, 0.5f});
    auto clear = std::make_shared<View>(Rect{0, 0, 20, 10});
    clear->addSubview(veil);
    auto pixels = ui.pixelDrawing.drawView(*clear, 20, 10, AffineTransform::identity());
    ASSERT_TRUE(pixels);
    EXPECT_TRUE(near(at(*pixels, 5, 5), {255, 128, 0, 128}));
    EXPECT_TRUE(near(at(*pixels, 15, 5), {0, 0, 0, 0}));
    EXPECT_EQ(ui.pixelDrawing.drawView(*clear, 0, 10, AffineTransform::identity()), nullptr);
}

TEST_F(PixelDrawingTest, ReadsThePixelsOfResourcesFilesAndProgramPixels) {
    writeSolidPng(dir / "res" / "glass.png", 3, 2, {0, 0, 255, 128});
    writeSolidPng(dir / "res" / "glass@2x.png", 6, 4, {0, 255, 0, 255});
    auto named = ui.pixelDrawing.imagePixels(ImageSource::resource("glass.png"));
    ASSERT_TRUE(named);
    EXPECT_EQ(named->width, 3);
    EXPECT_EQ(named->height, 2);
    EXPECT_TRUE(near(at(*named, 2, 1), {0, 0, 255, 128}, 0));
    auto file = ui.pixelDrawing.imagePixels(ImageSource::file((dir / "res" / "glass@2x.png").string()));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->width, 6);

    auto made = std::make_shared<Pixmap>(Pixmap{1, 1, {1, 2, 3, 4}});
    auto copy = ui.pixelDrawing.imagePixels(ImageSource::fromPixels(made));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->rgba, made->rgba);
    EXPECT_NE(copy.get(), made.get());

    std::ofstream(dir / "res" / "broken.png") << "not a picture";
    for (const ImageSource& none : {ImageSource{}, ImageSource::resource("missing.png"),
                                    ImageSource::resource("broken.png"), ImageSource::resource("")})
        EXPECT_EQ(ui.pixelDrawing.imagePixels(none), nullptr) << none.name;
}

// Image files from outside (a theme someone replaced, a path from an edited
// store) that would block SDL_image's open or never end: no pixels, at once,
// whether read for their pixels or drawn.
TEST_F(PixelDrawingTest, AnImageFileThatIsNoSmallRegularFileHasNoPixelsAndDrawsNothing) {
    const std::filesystem::path fifo = dir / "fifo.png", endless = dir / "zero.png", folder = dir / "folder.png",
                                huge = dir / "huge.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", endless);
    std::filesystem::create_directory(folder);
    writeSolidPng(huge, 2, 2, {0, 255, 0, 255});
    std::filesystem::resize_file(huge, kMaxImageFileBytes + 1);  // sparse: no disk is used
    for (const auto& file : {fifo, endless, folder, huge}) {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(ui.pixelDrawing.imagePixels(ImageSource::file(file.string())), nullptr);
        auto view = std::make_shared<ImageView>(Rect{0, 0, 4, 4});
        view->setImageFile(file.string());
        view->setBackgroundColor({1, 0, 0, 1});
        auto drawn = ui.pixelDrawing.drawView(*view, 4, 4, AffineTransform::identity());
        ASSERT_TRUE(drawn);
        EXPECT_TRUE(near(at(*drawn, 1, 1), {255, 0, 0, 255}, 0));  // the background, no image over it
    }
}
