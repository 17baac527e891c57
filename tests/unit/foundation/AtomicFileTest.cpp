// Atomic writes: a new file appears whole or not at all, and only a name that
// survives a crash (its folder flushed) counts as written.
#include "platform/foundation/AtomicFile.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;
using namespace zvp;

namespace {

// While set, flushing a folder fails as a failing disk would (EIO); files
// and every other fsync go to the C library as usual. This binary's own
// fsync takes the place of the C library's for the code linked into it.
std::atomic<bool> folderFlushFails{false};

}  // namespace

extern "C" int fsync(int fd) {
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    struct stat status {};
    if (folderFlushFails && ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

namespace {

struct AtomicFile : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        char pattern[] = "/tmp/zvp-atomic-XXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override {
        folderFlushFails = false;
        fs::remove_all(dir);
    }
    std::string read(const fs::path& file) const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Names in the folder, the hidden temporary ones included.
    size_t entries() const { return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }
};

}  // namespace

TEST_F(AtomicFile, ANewFileIsWrittenWholeAndAnExistingOneOnlyReplacedWhenAsked) {
    std::string error;
    ASSERT_TRUE(writeFileAtomically(dir / "marker", "first", ExistingFile::Keep, &error)) << error;
    EXPECT_EQ(read(dir / "marker"), "first");
    EXPECT_EQ(fs::status(dir / "marker").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_FALSE(writeFileAtomically(dir / "marker", "second", ExistingFile::Keep, &error));
    EXPECT_NE(error.find("File exists"), std::string::npos) << error;
    EXPECT_EQ(read(dir / "marker"), "first");

    ASSERT_TRUE(writeFileAtomically(dir / "marker", "third", ExistingFile::Replace, &error)) << error;
    EXPECT_EQ(read(dir / "marker"), "third");
    EXPECT_EQ(entries(), 1u) << "no temporary file is left behind";
}

TEST_F(AtomicFile, ANameWhoseFolderCannotBeFlushedIsNotWritten) {
    std::ofstream(dir / "old") << "old";
    folderFlushFails = true;
    std::string error;

    // A new name that might not survive a crash is taken back.
    EXPECT_FALSE(writeFileAtomically(dir / "new", "bytes", ExistingFile::Keep, &error));
    EXPECT_NE(error.find("cannot flush the folder " + dir.string()), std::string::npos) << error;
    EXPECT_NE(error.find("Input/output error"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "new"));

    // A replaced file cannot come back: the failure is reported all the same.
    error.clear();
    EXPECT_FALSE(writeFileAtomically(dir / "old", "replaced", ExistingFile::Replace, &error));
    EXPECT_NE(error.find("cannot flush the folder"), std::string::npos) << error;
    EXPECT_EQ(entries(), 1u) << "no temporary file is left behind";

    folderFlushFails = false;
    std::unique_ptr<StagedFile> staged = StagedFile::write(dir, "IMAGE", "picture", &error);
    ASSERT_NE(staged, nullptr) << error;
    folderFlushFails = true;
    EXPECT_EQ(staged->placeAt(dir / "IMAGE_0001.PNG", ExistingFile::Keep, &error), StagedFile::Placed::Failed);
    EXPECT_FALSE(fs::exists(dir / "IMAGE_0001.PNG"));
}
