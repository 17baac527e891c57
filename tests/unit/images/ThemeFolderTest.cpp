// Theme files in Documents: numbering, never overwriting, a full folder,
// the listing at start-up, atomic writes and the guarded delete.
#include "ImageTestSupport.h"

#include "platform/images/ImageDecoder.h"
#include "platform/images/ThemeFolder.h"
#include "platform/images/ThemeImage.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace zvp;
using namespace zvp::test;
namespace fs = std::filesystem;

namespace {

// The shade fills the red channel, so pictures saved with different shades can be told apart byte
// for byte. Green follows the column and keeps its low eight bits only, so it runs 0 to 255 and
// would start again at column 256.
Pixmap theme(uint8_t shade) {
    return paint(kThemeImageWidth, kThemeImageHeight, [shade](int x, int) { return Rgba{shade, uint8_t(x), 90, 255}; });
}

// Keeps the order it is given, so comparing the result also checks how a listing was sorted.
std::vector<std::string> names(const std::vector<fs::path>& files) {
    std::vector<std::string> out;
    for (const auto& f : files) out.push_back(f.filename().string());
    return out;
}

// Every entry of the folder, hidden ones too.
std::vector<std::string> everything(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    // A directory iterator gives entries in no set order. Sorted by bytes, names that begin with a
    // dot come before IMAGE_, which is the order the expected lists are written in.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// Documents is a folder inside the scratch folder, not the scratch folder itself, so a test can
// put files beside it and check that they stay out of reach.
struct Themes : ScratchFolder {
    fs::path documents;
    void SetUp() override {
        ScratchFolder::SetUp();
        documents = dir / "Documents";
        fs::create_directories(documents);
    }
    // Returns a value, so it can only use EXPECT: a failed save is recorded and the test goes on
    // with whatever path came back.
    fs::path save(uint8_t shade = 10) {
        const ThemeSave saved = saveThemeImage(documents, theme(shade));
        EXPECT_TRUE(saved.ok()) << saved.error;
        return saved.file;
    }
};

// The number is exactly four digits from 0001 to 9999, and case matters. IMAGE_-001 and IMAGE_00a1
// have the right length, so counting characters is not enough: each of the four must be a digit.
TEST(ThemeNames, OnlyTheExactFormCounts) {
    EXPECT_EQ(themeFileName(1), "IMAGE_0001.PNG");
    EXPECT_EQ(themeFileName(9999), "IMAGE_9999.PNG");
    const struct {
        const char* name;
        std::optional<int> number;
    } cases[] = {
        {"IMAGE_0001.PNG", 1},  {"IMAGE_9999.PNG", 9999}, {"IMAGE_0000.PNG", std::nullopt},
        {"IMAGE_1.PNG", std::nullopt}, {"IMAGE_10000.PNG", std::nullopt}, {"image_0001.png", std::nullopt},
        {"IMAGE_0001.PNG.tmp", std::nullopt}, {".IMAGE.abc123", std::nullopt}, {"IMAGE_00a1.PNG", std::nullopt},
        {"IMAGE_-001.PNG", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(themeFileNumber(c.name), c.number) << c.name;
}

TEST_F(Themes, SavesUnderTheLowestFreeNumberWithoutTouchingWhatIsThere) {
    const fs::path first = save(10);
    EXPECT_EQ(first, documents / "IMAGE_0001.PNG");
    EXPECT_EQ(save(20).filename(), "IMAGE_0002.PNG");
    fs::remove(first);
    EXPECT_EQ(save(30).filename(), "IMAGE_0001.PNG") << "the lowest free number is reused";

    // Names already taken, by a file of another program, a dangling link or
    // a folder, are skipped and left as they are.
    writeBytes(documents / "IMAGE_0003.PNG", "not ours");
    // A check that follows links would find nothing behind this one and take number 4 for free.
    // The name has to count as taken because the link itself is there.
    fs::create_symlink(dir / "nowhere", documents / "IMAGE_0004.PNG");
    fs::create_directory(documents / "IMAGE_0005.PNG");
    EXPECT_EQ(save(40).filename(), "IMAGE_0006.PNG");
    EXPECT_EQ(readAll(documents / "IMAGE_0003.PNG"), "not ours");
    // Looks at the link and not its target, so it would fail if the save had put a file in the
    // link's place.
    EXPECT_TRUE(fs::is_symlink(documents / "IMAGE_0004.PNG"));

    // What was written is the picture, at the theme's size.
    const ImageResult back = readImageFile(documents / "IMAGE_0006.PNG");
    ASSERT_TRUE(back.ok()) << back.error.message;
    // PNG loses nothing, so each byte must come back as it was painted.
    EXPECT_EQ(back.image.rgba, theme(40).rgba);
    // No temporary file is left.
    EXPECT_EQ(everything(documents), (std::vector<std::string>{"IMAGE_0001.PNG", "IMAGE_0002.PNG", "IMAGE_0003.PNG",
                                                                "IMAGE_0004.PNG", "IMAGE_0005.PNG", "IMAGE_0006.PNG"}));
}

TEST_F(Themes, PastIMAGE9999TheFolderIsFullAndNothingIsWritten) {
    // Empty files are enough: a number is taken by its name, whatever the file holds.
    for (int n = 1; n <= kLastThemeNumber; ++n) writeBytes(documents / themeFileName(n), "");
    EXPECT_EQ(findUniqueSavePath(documents), std::nullopt);
    const ThemeSave saved = saveThemeImage(documents, theme(1));
    EXPECT_EQ(saved.status, ThemeSave::Status::FolderFull);
    EXPECT_NE(saved.error.find("full"), std::string::npos) << saved.error;
    EXPECT_EQ(fs::file_size(documents / "IMAGE_0001.PNG"), 0u);
    // Counts hidden entries too, so a draft left behind by the refused save would show as one
    // entry too many.
    EXPECT_EQ(std::distance(fs::directory_iterator(documents), fs::directory_iterator()), kLastThemeNumber);

    // One gap in the middle is enough to save again, under 42: being full is a matter of what the
    // folder holds now.
    fs::remove(documents / "IMAGE_0042.PNG");
    EXPECT_EQ(save().filename(), "IMAGE_0042.PNG");
}

TEST_F(Themes, AFailedWriteIsReportedAndLeavesNothing) {
    EXPECT_EQ(saveThemeImage(documents, Pixmap{}).status, ThemeSave::Status::Failed) << "no picture, no file";
    EXPECT_TRUE(everything(documents).empty());

    writeBytes(dir / "a file", "");
    for (const fs::path& folder : {dir / "missing", dir / "a file"}) {
        const ThemeSave saved = saveThemeImage(folder, theme(1));
        EXPECT_EQ(saved.status, ThemeSave::Status::Failed) << folder;
        EXPECT_FALSE(saved.error.empty());
    }
    if (::geteuid() != 0) {  // root writes into a read-only folder
        // Reading and entering stay allowed and only writing is taken away, so the folder is found
        // but no file can be created in it.
        fs::permissions(documents, fs::perms::owner_read | fs::perms::owner_exec);
        const ThemeSave saved = saveThemeImage(documents, theme(1));
        // Writing is allowed again before the checks, so the folder does not stay read-only
        // whatever they find.
        fs::permissions(documents, fs::perms::owner_all);
        EXPECT_EQ(saved.status, ThemeSave::Status::Failed);
        EXPECT_TRUE(everything(documents).empty());
    }
}

TEST_F(Themes, TheListingHoldsOnlyThemeFilesByNumber) {
    save();
    save();
    save();
    writeBytes(documents / "appredeem_app_installed", "");
    writeBytes(documents / "admob_app_open", "");
    writeBytes(documents / "IMAGE_7.PNG", "");
    writeBytes(documents / ".IMAGE.Ab12Cd", "half a file");
    // This folder and the link below have names of the exact form, so only their type can keep
    // them out of the listing.
    fs::create_directory(documents / "IMAGE_0009.PNG");
    fs::create_symlink("/etc/passwd", documents / "IMAGE_0010.PNG");
    fs::remove(documents / "IMAGE_0002.PNG");
    EXPECT_EQ(names(listThemeFiles(documents)), (std::vector<std::string>{"IMAGE_0001.PNG", "IMAGE_0003.PNG"}));
    EXPECT_EQ(listThemeFiles(documents).front(), documents / "IMAGE_0001.PNG") << "full paths";
    EXPECT_TRUE(listThemeFiles(dir / "no such folder").empty());
}

TEST_F(Themes, AListingNeverSeesHalfAFile) {
    // Themes are saved on one thread while another lists and reads: every
    // file listed is a whole picture.
    std::atomic<bool> done{false};
    // The results of the saves are not looked at here; the count of 40 after the join shows that
    // each one got its own number.
    std::thread writer([&] {
        for (int i = 0; i < 40; ++i) saveThemeImage(documents, theme(uint8_t(i)));
        done = true;
    });
    int seen = 0;
    while (!done) {
        for (const fs::path& file : listThemeFiles(documents)) {
            const ImageResult r = readImageFile(file);
            ASSERT_TRUE(r.ok()) << file << ": " << r.error.message;
            ASSERT_EQ(r.image.width, kThemeImageWidth);
            ++seen;
        }
    }
    writer.join();
    EXPECT_EQ(listThemeFiles(documents).size(), 40u);
    // Without at least one picture read during the saves, the loop above would have proved
    // nothing. A file read on several passes counts each time.
    EXPECT_GT(seen, 0);
}

TEST_F(Themes, DeleteRemovesOnlyARegularThemeFileDirectlyInDocuments) {
    const fs::path mine = save();
    fs::create_directories(dir / "outside");
    // The name is a valid theme name, so a refusal can only come from where the file lies.
    writeBytes(dir / "outside" / "IMAGE_0001.PNG", "keep");
    writeBytes(dir / "outside" / "secret.txt", "keep");
    fs::create_symlink(dir / "outside" / "secret.txt", documents / "IMAGE_0002.PNG");
    fs::create_symlink("/etc/passwd", documents / "IMAGE_0003.PNG");
    writeBytes(documents / "notes.txt", "keep");
    fs::create_directories(documents / "sub");
    writeBytes(documents / "sub" / "IMAGE_0004.PNG", "keep");
    // The row that removes comes last, because the row through sub/.. leads to the same file and
    // must be refused while it still exists. A path with .. is refused even when it ends in
    // Documents, while a plain . is accepted.
    const struct {
        fs::path file;
        ThemeDelete::Status status;
    } cases[] = {
        {documents / ".." / "outside" / "IMAGE_0001.PNG", ThemeDelete::Status::Refused},
        {documents / "sub" / ".." / "IMAGE_0001.PNG", ThemeDelete::Status::Refused},
        {dir / "outside" / "IMAGE_0001.PNG", ThemeDelete::Status::Refused},
        {documents / "sub" / "IMAGE_0004.PNG", ThemeDelete::Status::Refused},
        {documents / "notes.txt", ThemeDelete::Status::Refused},
        {documents / "IMAGE_0002.PNG", ThemeDelete::Status::Refused},  // a link to a file outside
        {documents / "IMAGE_0003.PNG", ThemeDelete::Status::Refused},  // a link to /etc/passwd
        {documents / "IMAGE_0005.PNG", ThemeDelete::Status::Failed},   // not there
        {"IMAGE_0001.PNG", ThemeDelete::Status::Refused},              // not in Documents
        {documents / "." / "IMAGE_0001.PNG", ThemeDelete::Status::Removed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        const ThemeDelete result = deleteThemeFile(documents, c.file);
        EXPECT_EQ(result.status, c.status) << result.error;
        if (!result.ok()) {
            EXPECT_FALSE(result.error.empty());
        }
    }
    EXPECT_FALSE(fs::exists(mine));
    EXPECT_EQ(readAll(dir / "outside" / "IMAGE_0001.PNG"), "keep");
    EXPECT_EQ(readAll(dir / "outside" / "secret.txt"), "keep");
    // The links must survive as well as their targets: a refusal touches neither.
    EXPECT_TRUE(fs::is_symlink(documents / "IMAGE_0002.PNG"));
    EXPECT_TRUE(fs::is_symlink(documents / "IMAGE_0003.PNG"));
    EXPECT_EQ(readAll(documents / "sub" / "IMAGE_0004.PNG"), "keep");
    EXPECT_EQ(readAll(documents / "notes.txt"), "keep");
}

TEST_F(Themes, DraftsAKilledSaveLeftGoAtStartOnceAMinuteOld) {
    const fs::path kept = save(40);
    const auto now = std::chrono::system_clock::now();
    // File times have a clock of their own, so the age is set on that clock while the function is
    // given the system clock's time.
    const auto twoMinutesAgo = fs::file_time_type::clock::now() - std::chrono::minutes(2);
    // A draft linked to its number before the kill is a second name of the theme.
    fs::create_hard_link(kept, documents / ".IMAGE.k1Ll3d");
    // A draft's name is .IMAGE. and six more characters. The entries that must stay each miss on
    // one point: fresh1 is too young, toolong7 has eight characters, .notes has another name, and
    // folder and link00 are not regular files.
    writeBytes(documents / ".IMAGE.a1b2c3", "half a theme");
    writeBytes(documents / ".IMAGE.fresh1", "a save under way");
    writeBytes(documents / ".IMAGE.toolong7", "not a draft's name");
    writeBytes(documents / ".notes", "the user's");
    fs::create_directory(documents / ".IMAGE.folder");
    fs::create_symlink(kept, documents / ".IMAGE.link00");
    // The hard link shares its times with the theme, so IMAGE_0001.PNG becomes two minutes old as
    // well and must still be kept.
    for (const char* old : {".IMAGE.k1Ll3d", ".IMAGE.a1b2c3", ".IMAGE.toolong7", ".notes", ".IMAGE.folder"})
        fs::last_write_time(documents / old, twoMinutesAgo);
    // Setting the time through the link would change the theme it points to. AT_SYMLINK_NOFOLLOW
    // ages the link itself, so that its type and not its age is what saves it.
    const timespec linkTime[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (documents / ".IMAGE.link00").c_str(), linkTime, AT_SYMLINK_NOFOLLOW), 0);

    std::vector<std::string> removed = removeStaleThemeDrafts(documents, now);
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::string>{".IMAGE.a1b2c3", ".IMAGE.k1Ll3d"}));
    EXPECT_EQ(everything(documents), (std::vector<std::string>{".IMAGE.folder", ".IMAGE.fresh1", ".IMAGE.link00",
                                                                ".IMAGE.toolong7", ".notes", "IMAGE_0001.PNG"}));
    // Removing the hard-linked draft takes away one of the file's two names; the data stays as
    // long as the other name exists.
    EXPECT_TRUE(readImageFile(kept).ok()) << "the theme keeps its picture";
    EXPECT_TRUE(removeStaleThemeDrafts(dir / "missing").empty());
}
