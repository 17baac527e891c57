// The photo picker's disk work: the pictures folder and its listing, and
// the loader's worker (thumbnails held within bounds, work dropped when the
// picker goes, the picture to edit made small enough).
#include "ImageTestSupport.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDirs.h"
#include "platform/images/PictureFolder.h"
#include "platform/images/PictureLoader.h"

#include <chrono>
#include <thread>

using namespace zvp;
using namespace zvp::test;
namespace fs = std::filesystem;

namespace {

// Runs the loop's posted tasks until done() holds; the worker decides when.
// The bound only keeps a broken loader from hanging the suite.
template <typename Done>
bool runUntil(RunLoop& loop, Done done) {
    for (int i = 0; i < 120'000 && !done(); ++i) {
        loop.runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

Pixmap stripes(int w, int h) {
    return paint(w, h, [w](int x, int) { return x < w / 2 ? Rgba{250, 0, 0, 255} : Rgba{0, 0, 250, 255}; });
}

}  // namespace

struct Pictures : ScratchFolder {
    VirtualClock clock{1'700'000'000.0};
    RunLoop loop{clock};
};

TEST_F(Pictures, TheFolderIsTheDesktopsPicturesFolderElsePicturesAtHome) {
    const fs::path home = dir / "home", config = dir / "config";
    fs::create_directories(config);
    EXPECT_EQ(userDirFor("XDG_PICTURES_DIR", "Pictures", home, config), home / "Pictures");
    writeBytes(config / "user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Musik\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(userDirFor("XDG_PICTURES_DIR", "Pictures", home, config), home / "Bilder");
    EXPECT_EQ(userDirFor("XDG_MUSIC_DIR", "Music", home, config), home / "Musik");
}

TEST_F(Pictures, TheListingHoldsPictureFilesBelowTheFolderNewestFirst) {
    fs::create_directories(dir / "2023" / "june");
    fs::create_directories(dir / ".cache");
    writeBytes(dir / "old.jpg", "");
    writeBytes(dir / "2023" / "june" / "beach.PNG", "");
    writeBytes(dir / "2023" / "scan.webp", "");
    writeBytes(dir / "2023" / "notes.txt", "");
    writeBytes(dir / ".cache" / "thumb.png", "");
    writeBytes(dir / ".hidden.png", "");
    fs::create_directory(dir / "folder.png");
    fs::create_symlink(dir, dir / "2023" / "loop");  // a link back up is walked once
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(dir / "old.jpg", now - std::chrono::hours(3));
    fs::last_write_time(dir / "2023" / "scan.webp", now - std::chrono::hours(2));
    fs::last_write_time(dir / "2023" / "june" / "beach.PNG", now - std::chrono::hours(1));
    EXPECT_EQ(listPictureFiles(dir), (std::vector<fs::path>{dir / "2023" / "june" / "beach.PNG",
                                                           dir / "2023" / "scan.webp", dir / "old.jpg"}));
    EXPECT_TRUE(listPictureFiles(dir / "missing").empty());
}

TEST_F(Pictures, ThumbnailsArriveOnTheLoopAndOnlyTheMostRecentAreHeld) {
    std::vector<fs::path> files;
    const std::string png = pngBytes(stripes(60, 20));
    for (size_t i = 0; i < PictureLoader::kThumbnailsKept + 20; ++i) {
        files.push_back(dir / ("p" + std::to_string(1000 + i) + ".png"));
        writeBytes(files.back(), png);
    }
    writeBytes(dir / "broken.png", png.substr(0, 40));
    files.push_back(dir / "broken.png");

    PictureLoader loader(loop, PictureLoader::Mode::Background);
    size_t arrived = 0;
    loader.setThumbnailHandler([&] { ++arrived; });
    loader.wantThumbnails(files);
    EXPECT_EQ(arrived, 0u) << "nothing arrives but through the loop";
    ASSERT_TRUE(runUntil(loop, [&] { return arrived == files.size(); })) << arrived;

    size_t held = 0;
    for (const fs::path& file : files) held += loader.thumbnail(file) != nullptr;
    EXPECT_EQ(held, PictureLoader::kThumbnailsKept - 1) << "the failed file counts as one of those kept";
    EXPECT_TRUE(loader.thumbnailFailed(dir / "broken.png"));
    EXPECT_EQ(loader.thumbnail(files.front()), nullptr) << "the first made went first";
    // A thumbnail is the middle square of the picture: red on its left, blue on its right.
    const auto thumbnail = loader.thumbnail(files[files.size() - 2]);
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->width, PictureLoader::kThumbnailPixels);
    EXPECT_TRUE(near(*thumbnail, 2, 60, {250, 0, 0, 255}, 2));
    EXPECT_TRUE(near(*thumbnail, 137, 60, {0, 0, 250, 255}, 2));
}

TEST_F(Pictures, ClearingDropsTheWorkUnderWayAndThePictureToEditIsMadeSmall) {
    std::vector<fs::path> files;
    const std::string png = pngBytes(stripes(300, 200));
    for (int i = 0; i < 30; ++i) {
        files.push_back(dir / ("p" + std::to_string(i) + ".png"));
        writeBytes(files.back(), png);
    }
    writeBytes(dir / "large.png", pngBytes(stripes(3000, 1000)));

    PictureLoader loader(loop, PictureLoader::Mode::Background);
    loader.wantThumbnails(files);
    loader.clear();
    // The worker takes the picture to edit before anything else; once it is
    // back, a thumbnail it was making when the loader was cleared has come
    // back too, and was dropped.
    std::optional<ImageResult> edited;
    loader.loadForEditing(dir / "large.png", DecodeSize::covering(400, 100), [&](ImageResult r) { edited = std::move(r); });
    ASSERT_TRUE(runUntil(loop, [&] { return edited.has_value(); }));
    loop.runPending();
    for (const fs::path& file : files) EXPECT_EQ(loader.thumbnail(file), nullptr) << file;
    ASSERT_TRUE(edited->ok()) << edited->error.message;
    EXPECT_EQ(edited->image.width, 400) << "just covering 400 x 100";
    EXPECT_EQ(edited->image.height, 133);

    // A later picture to edit replaces one still waiting.
    std::vector<std::string> done;
    loader.loadForEditing(dir / "p1.png", DecodeSize::full(), [&](ImageResult) { done.push_back("first"); });
    loader.loadForEditing(dir / "p2.png", DecodeSize::full(), [&](ImageResult) { done.push_back("second"); });
    ASSERT_TRUE(runUntil(loop, [&] { return !done.empty() && done.back() == "second"; }));
    EXPECT_LE(done.size(), 2u);
}
