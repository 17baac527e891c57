/*
 * Checks how the music folder is found, how its files become a sorted list of songs, and how a
 * scan behaves when files are many, huge or stuck. The tests write small WAV and MP3 files into a
 * temporary folder and scan them with a MusicLibrary. The scan reads files on a thread in real
 * time, while its songs arrive through a RunLoop on a virtual clock, so a test must either advance
 * the loop or call finishScan() before it looks at the list. A gate shared with the scan's thread
 * holds a chosen file up for as long as a test needs.
 */
#include "unit/ProcessState.h"
#include "ServicesTestSupport.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/MusicFolder.h"
#include "platform/media/MusicLibrary.h"
#include "platform/media/TagModule.h"
#include "platform/media/TagReader.h"

#include <gtest/gtest.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>
#include <taglib/wavfile.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <mutex>

using namespace zvp;
using namespace zvp::testing;

namespace {

// Little-endian, as RIFF wants its numbers: 44100 is 0xAC44 and goes out as 44 AC, or as 44 AC 00
// 00 from put32.
void put16(std::string& s, uint16_t v) { s.append({static_cast<char>(v & 0xff), static_cast<char>(v >> 8)}); }
void put32(std::string& s, uint32_t v) {
    put16(s, static_cast<uint16_t>(v & 0xffff));
    put16(s, static_cast<uint16_t>(v >> 16));
}

// A tenth of a second of silence: 16-bit mono PCM at 44.1 kHz.
std::string silentWav() {
    const uint32_t dataBytes = 4410 * 2;
    std::string s = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk with its
    // header and 8 for the data header make 36, and 8,820 bytes of samples bring it to 8,856.
    put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);  // PCM
    put16(s, 1);  // mono
    put32(s, 44100);
    // Bytes per second, followed by bytes per sample frame and bits per sample. The three must
    // agree with the rate and the mono format above.
    put32(s, 44100 * 2);
    put16(s, 2);
    put16(s, 16);
    s += "data";
    put32(s, dataBytes);
    s.append(dataBytes, '\0');
    return s;
}

// Ten MPEG-1 layer III frames (128 kbit/s, 44.1 kHz, 417 bytes each).
std::string silentMp3() {
    // The conversion from a literal stops at the NUL, so only three bytes arrive here; resize()
    // supplies the fourth along with the silence.
    std::string frame = "\xFF\xFB\x90\x00";
    // 144 * 128,000 / 44,100 is 417.96, cut to 417. Each frame must have exactly this length for
    // the next header to be found where a reader expects it.
    frame.resize(417, '\0');
    std::string s;
    for (int i = 0; i < 10; ++i) s += frame;
    return s;
}

void tag(TagLib::Tag* tag, const std::string& title, const std::string& artist) {
    // TagLib takes a std::string as Latin-1 unless told otherwise, which would garble a title such
    // as "Ça va".
    tag->setTitle(TagLib::String(title, TagLib::String::UTF8));
    tag->setArtist(TagLib::String(artist, TagLib::String::UTF8));
}

// With neither title nor artist the file stays untagged, for the songs whose title must come from
// the file name.
void writeWav(const std::filesystem::path& file, const std::string& title = {}, const std::string& artist = {}) {
    writeFile(file, silentWav());
    if (title.empty() && artist.empty()) return;
    TagLib::RIFF::WAV::File wav(file.c_str());
    tag(wav.tag(), title, artist);
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    ASSERT_TRUE(wav.save()) << file;
}

void writeMp3(const std::filesystem::path& file, const std::string& title = {}, const std::string& artist = {}) {
    writeFile(file, silentMp3());
    if (title.empty() && artist.empty()) return;
    TagLib::MPEG::File mp3(file.c_str());
    // The true creates the ID3v2 tag, which a freshly written file does not have yet.
    tag(mp3.ID3v2Tag(true), title, artist);
    ASSERT_TRUE(mp3.save()) << file;
}

std::vector<std::string> titles(const std::vector<Song>& songs) {
    std::vector<std::string> out;
    for (const Song& song : songs) out.push_back(song.title);
    return out;
}

class MusicLibraryTest : public ::testing::Test {
protected:
    std::filesystem::path music() const { return folder / "Music"; }

    // Runs the loop, its clock and all, until done() holds (a guard of tens
    // of seconds against a hang, never a bound on how long it takes).
    template <typename Done>
    bool runUntil(Done done) {
        return waitFor([&] {
            // Without this step the virtual clock would stand still and no delivery would fall
            // due, however long the scan's thread had been working.
            loop.advanceBy(MusicLibrary::kDeliveryIntervalSeconds);
            return done();
        });
    }

    TempFolder folder;
    VirtualClock clock{1'700'000'000.0};
    // Holds on to the clock, so it is declared after it. The libraries are locals of the tests and
    // go before both.
    RunLoop loop{clock};
};

}  // namespace

TEST(MusicFolder, ReadsXdgMusicDirFromUserDirs) {
    const std::filesystem::path home = "/home/ann";
    // No value means that the text names no usable folder. $HOME counts only as a whole word, so
    // $HOMEX is not expanded, and a folder equal to the home itself counts as switched off.
    const struct {
        const char* text;
        std::optional<std::filesystem::path> folder;
    } cases[] = {
        {"XDG_MUSIC_DIR=\"$HOME/Musik\"\n", home / "Musik"},
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_MUSIC_DIR=\"/srv/music\"\n",
         "/srv/music"},
        {"XDG_MUSIC_DIR=\"$HOME/My \\\"Songs\\\"\"\n", home / "My \"Songs\""},
        {"XDG_MUSIC_DIR=\"$HOME/a\"\nXDG_MUSIC_DIR=\"$HOME/b\"\n", home / "b"},  // the last one counts
        {"XDG_MUSIC_DIR=\"$HOME/\"\n", std::nullopt},                          // switched off
        {"XDG_MUSIC_DIR=\"$HOME\"\n", std::nullopt},
        {"XDG_MUSIC_DIR=\"Music\"\n", std::nullopt},  // relative
        {"XDG_MUSIC_DIR=\"$HOMEX/Music\"\n", std::nullopt},
        {"XDG_MUSIC_DIR=$HOME/Music\n", std::nullopt},  // unquoted
        {"XDG_MUSIC_DIR=\"$HOME/Music\n", std::nullopt},  // unterminated
        {"#XDG_MUSIC_DIR=\"$HOME/Music\"\n", std::nullopt},
        {"XDG_MUSIC_DIRS=\"$HOME/Music\"\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(musicFolderFromUserDirs(c.text, home), c.folder) << c.text;
}

TEST(MusicFolder, FollowsTheConfigurationFolderElseMusicInHome) {
    TempFolder folder;
    const std::filesystem::path home = folder / "home";
    // The two files name different folders, so each result below shows which file was read.
    writeFile(folder / "config" / "user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Klang\"\n");
    writeFile(home / ".config" / "user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Dot\"\n");

    EXPECT_EQ(musicFolderFor(home, folder / "config"), home / "Klang");
    // musicFolderFor() looks only in the folder it is given: with no file there the answer is
    // Music, not the Dot of home/.config.
    EXPECT_EQ(musicFolderFor(home, folder / "nowhere"), home / "Music");

    ScopedEnv homeVariable("HOME", home.string());
    {
        ScopedEnv config("XDG_CONFIG_HOME", (folder / "config").string());
        EXPECT_EQ(defaultMusicFolder(), home / "Klang");
    }
    {
        ScopedEnv config("XDG_CONFIG_HOME", std::string("relative/config"));
        EXPECT_EQ(defaultMusicFolder(), home / "Dot") << "a relative XDG_CONFIG_HOME is ignored";
    }
}

TEST_F(MusicLibraryTest, ListsTheSongsSortedByTitleAndSkipsWhatIsNoSong) {
    writeWav(music() / "b.wav", "beta", "Band");
    writeWav(music() / "Album" / "a.wav", "Alpha", "Band");
    writeWav(music() / "Album" / "b2.WAV", "beta", "Another");
    writeMp3(music() / "Album" / "Deep" / "x.mp3");
    writeMp3(music() / "tagged.mp3", "Ça va", "Chanteuse");
    writeWav(music() / "untitled song.wav");
    writeWav(folder / "Elsewhere" / "c.wav", "Gamma");
    // Gamma lies outside the music folder and is reached only through this link, so links to
    // folders are followed. The next two links lead back into the folder itself; following them
    // without remembering visited folders would go round in circles or list songs twice.
    std::filesystem::create_directory_symlink(folder / "Elsewhere", music() / "linked");
    std::filesystem::create_directory_symlink(".", music() / "loop");
    std::filesystem::create_directory_symlink("..", music() / "Album" / "up");
    // A second name for b.wav, which must not add a third "beta" to the list.
    std::filesystem::create_symlink(music() / "b.wav", music() / "same-file.wav");
    std::filesystem::create_symlink("/nonexistent.wav", music() / "dangling.wav");
    // Reading this device would never come to an end, and opening the FIFO below would block with
    // nobody writing to it.
    std::filesystem::create_symlink("/dev/zero", music() / "zero.wav");
    ASSERT_EQ(mkfifo((music() / "pipe.mp3").c_str(), 0600), 0);
    writeWav(music() / ".hidden" / "h.wav", "Hidden");
    writeFile(music() / "notes.txt", "not a song");
    writeFile(music() / "fake.mp3", "a text file named like a song");
    writeFile(music() / "empty.ogg", "");
    writeWav(music() / "locked.wav", "Locked");
    chmod((music() / "locked.wav").c_str(), 0);
    const bool root = geteuid() == 0;  // reads any file, locked or not

    MusicLibrary library(loop, music());
    library.scan();
    library.finishScan();

    ASSERT_TRUE(library.scanned());
    EXPECT_FALSE(isMapped(kTagModuleFile)) << "the tag module (and TagLib) stayed loaded after the scan";
    // The order ignores the case of ASCII letters, or Gamma would come before beta. The Ç sorts
    // after them all. Files without a title go by their name without its extension.
    std::vector<std::string> expected = {"Alpha", "beta", "beta", "Gamma", "untitled song", "x", "Ça va"};
    // Index 4 is the place between "Gamma" and "untitled song".
    if (root) expected.insert(expected.begin() + 4, "Locked");
    EXPECT_EQ(titles(library.songs()), expected);

    const std::vector<Song> betas = library.songsTitled("beta");
    ASSERT_EQ(betas.size(), 2u);
    EXPECT_EQ(betas[0].artist, "Another");
    EXPECT_EQ(betas[0].path, music() / "Album" / "b2.WAV");
    EXPECT_EQ(betas[1].artist, "Band");
    EXPECT_TRUE(library.songsTitled("Beta").empty()) << "titles match exactly";
    EXPECT_EQ(library.songsTitled("Ça va").at(0).artist, "Chanteuse");
    EXPECT_EQ(library.songsTitled("x").at(0).artist, "");
}

TEST_F(MusicLibraryTest, TheTagReaderHoldsTagLibForItsLifetimeOnly) {
    writeWav(music() / "a.wav", "Alpha", "Band");
    {
        TagReader reader;
        ASSERT_TRUE(reader.isLoaded()) << reader.problem();
        EXPECT_TRUE(isMapped(kTagModuleFile));
        const std::optional<Song> song = reader.readSong(music() / "a.wav");
        ASSERT_TRUE(song);
        EXPECT_EQ(song->title, "Alpha");
        EXPECT_EQ(song->artist, "Band");
    }
    EXPECT_FALSE(isMapped(kTagModuleFile));
}

TEST_F(MusicLibraryTest, ScansThousandsOfFilesOffTheMainThreadAndDeliversOnTheLoop) {
    const std::string wav = silentWav();
    for (int i = 0; i < 2000; ++i) {
        char name[32];
        // Tracks are numbered backwards and spread over 20 folders: the first file written is
        // disc-00/track-1999.wav, the last disc-19/track-0000.wav. Neither the order of writing
        // nor that of the folders can pass for the order by title.
        std::snprintf(name, sizeof name, "disc-%02d/track-%04d.wav", i % 20, 1999 - i);
        writeFile(music() / name, wav);
    }
    MusicLibrary library(loop, music());
    std::vector<size_t> sizes;  // the list at each change
    library.setChangeHandler([&] { sizes.push_back(library.songs().size()); });
    library.scan();
    EXPECT_FALSE(library.scanned()) << "the songs arrive through the loop, not inside scan()";
    EXPECT_TRUE(library.songs().empty());
    ASSERT_TRUE(runUntil([&] { return library.scanned(); }));
    ASSERT_EQ(library.songs().size(), 2000u);
    EXPECT_EQ(library.songs().front().title, "track-0000");
    EXPECT_EQ(library.songs().back().title, "track-1999");
    EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end())) << "the first scan's list only grows";

    // A new scan sees a new song; the old list stays until it is in place.
    writeWav(music() / "new.wav", "Zulu");
    // Leaves only the second scan's changes to be counted.
    sizes.clear();
    library.scan();
    // scanned() alone might still hold from the first scan, so the end of the new one is awaited
    // as well.
    ASSERT_TRUE(runUntil([&] { return library.scanned() && !library.scanning(); }));
    EXPECT_EQ(sizes, std::vector<size_t>{2001}) << "one change, once the new list is whole";
    EXPECT_EQ(library.songs().back().title, "Zulu");
}

TEST_F(MusicLibraryTest, AHugeFileNamedLikeASongCostsOnlyItsFirstBytes) {
    writeWav(music() / "a.wav", "Alpha");
    writeWav(music() / "z.wav", "Zulu");
    // A gigabyte of zeros, and one behind what looks like an MPEG frame
    // (TagLib would walk either end to end looking for a tag): sparse, so
    // they cost no disk.
    for (const auto& [name, head] : {std::pair{"zeros.mp3", std::string()},
                                     std::pair{"frame.mp3", std::string("\xFF\xFB\x90\x00", 4)}}) {
        writeFile(music() / name, head);
        // Grows the file to 2^30 bytes; the added part reads as zeros.
        ASSERT_EQ(truncate((music() / name).c_str(), off_t(1) << 30), 0);
    }
    MusicLibrary library(loop, music());
    library.scan();
    ASSERT_TRUE(runUntil([&] { return library.scanned(); })) << "the scan is still in the big files";
    EXPECT_EQ(titles(library.songs()), (std::vector<std::string>{"Alpha", "Zulu"}));
}

// The bytes of a literal, NULs and all.
template <size_t N>
std::string bytes(const char (&literal)[N]) {
    // Drops only the closing NUL. "OggS\x00\x02" is an array of 7 and gives 6 bytes, where a plain
    // conversion would stop after 4.
    return std::string(literal, N - 1);
}

TEST(AudioContainer, IsKnownByTheFirstBytesWhateverTheName) {
    // The first bytes decide the container, and the name only chooses among the extensions that
    // suit it: an Ogg stream keeps .opus or .ogg, but named song.mp3 it becomes .oga. An empty
    // extension means no known audio. In the MPEG cases single bit fields are spoilt: 0xEB is 1110
    // 1011, whose version bits 01 are reserved. Some literals are split because a hex escape would
    // swallow a following A.
    const struct {
        std::string head;
        const char* file;
        const char* extension;
    } cases[] = {
        {bytes("ID3\x04\x00"), "song.mp3", ".mp3"},
        {bytes("ID3\x04\x00"), "song.flac", ".flac"},  // a tag before FLAC
        {bytes("ID3\x04\x00"), "song.ogg", ".mp3"},
        {bytes("\xFF\xFB\x90\x00"), "song.mp3", ".mp3"},
        {bytes("\xFF\xF3\x48\xC4"), "SONG.MP3", ".mp3"},  // MPEG-2
        {bytes("\xFF\xEB\x90\x00"), "song.mp3", ""},      // a reserved version
        {bytes("\xFF\xF9\x90\x00"), "song.mp3", ""},      // a reserved layer
        {bytes("\xFF\xFB\xF0\x00"), "song.mp3", ""},      // bitrate index 15
        {bytes("\xFF\xFB\x9C\x00"), "song.mp3", ""},      // sample rate index 3
        {bytes("fLaC\x00\x00\x00\x22"), "song.flac", ".flac"},
        {bytes("OggS\x00\x02"), "song.opus", ".opus"},
        {bytes("OggS\x00\x02"), "song.OGG", ".ogg"},
        {bytes("OggS\x00\x02"), "song.mp3", ".oga"},
        {bytes("RIFF\x24\x00\x00\x00WAVEfmt "), "song.wav", ".wav"},
        {bytes("RIFF\x24\x00\x00\x00" "AVI LIST"), "song.wav", ""},
        {bytes("FORM\x00\x00\x00\x10" "AIFC"), "song.aif", ".aif"},
        {bytes("FORM\x00\x00\x00\x10" "AIFF"), "song.wav", ".aiff"},
        {std::string(12, '\0'), "song.mp3", ""},
        {"RIFF", "song.wav", ""},  // cut short
        {"", "song.mp3", ""},
        {"<html>", "song.mp3", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(audioContainerExtension(c.head, c.file), c.extension) << c.file << " " << c.head;
}

namespace {

// A point a scan's thread stops at until the test opens it.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    // Set once the scan's thread has arrived, and never cleared.
    bool reached = false;
    bool open = false;

    // Runs on the scan's thread. Waiting on a condition means that a release() that came first is
    // not missed, and once open the gate stops nobody again.
    void pass() {
        std::unique_lock lock(mutex);
        reached = true;
        changed.notify_all();
        changed.wait(lock, [this] { return open; });
    }
    bool isReached() {
        std::lock_guard lock(mutex);
        return reached;
    }
    void release() {
        std::lock_guard lock(mutex);
        // Changed under the lock; otherwise a thread that had just found the gate shut could go to
        // sleep after the notification and never wake.
        open = true;
        changed.notify_all();
    }
};

// Reads songs with TagLib, but takes until the gate opens over slow.mp3, as
// a file on a hung disk or a huge one would.
class SlowFileReader final : public SongReader {
public:
    // Shares the gate, since an abandoned scan's reader can outlive the library that started it.
    explicit SlowFileReader(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
    std::optional<Song> readSong(const std::filesystem::path& file) const override {
        if (file.filename() == "slow.mp3") gate_->pass();
        return tags_.readSong(file);
    }

private:
    std::shared_ptr<Gate> gate_;
    TagReader tags_;
};

}  // namespace

TEST_F(MusicLibraryTest, ASlowFileHoldsUpNeitherTheSongsFoundNorANewScanNorTheEnd) {
    writeWav(music() / "a.wav", "Alpha");
    writeWav(music() / "b.wav", "Beta");
    writeMp3(music() / "slow.mp3", "Slow");
    writeWav(music() / "z.wav", "Zulu");
    // Counted before there is a library, so that a scan's thread left behind shows up as a
    // difference later.
    const int threadsBefore = threadCount();
    auto gate = std::make_shared<Gate>();
    int changes = 0;
    {
        MusicLibrary library(loop, music(), [gate] { return std::make_unique<SlowFileReader>(gate); });
        library.setChangeHandler([&] { ++changes; });
        library.scan();
        // Two things must hold: the scan is stopped at slow.mp3, and the songs before it have been
        // delivered all the same. Zulu comes after the slow file and is not there yet.
        ASSERT_TRUE(runUntil([&] { return gate->isReached() && library.songs().size() == 2; }));
        EXPECT_EQ(titles(library.songs()), (std::vector<std::string>{"Alpha", "Beta"}));
        EXPECT_FALSE(library.scanned());
        EXPECT_TRUE(library.scanning());

        // Neither a new scan nor the library's end waits for the file.
        library.scan();
        // Either is allowed here: the new scan may start from an empty list or keep the songs
        // found so far.
        EXPECT_TRUE(library.songs().empty() || library.songs().size() == 2);
    }
    const int changesAtTheEnd = changes;
    gate->release();
    // The threads must be gone before the loop is advanced: only then can nothing more be handed
    // to it, and the count of changes is final.
    EXPECT_TRUE(waitFor([&] { return threadCount() == threadsBefore; })) << "an abandoned scan did not end";
    loop.advanceBy(1);
    EXPECT_EQ(changes, changesAtTheEnd) << "an abandoned scan delivered";
}

TEST_F(MusicLibraryTest, AProcessEndsWithAScanStuckInAFile) {
    writeWav(music() / "a.wav", "Alpha");
    writeMp3(music() / "slow.mp3", "Slow");
    // The library is made in a child process, so an end that hangs can be seen from outside and
    // does not hang the tests. Its thread has to be started after the fork, which copies only the
    // calling thread.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The program's end, with its scan stuck for good: the library goes,
        // then everything else, as main returns.
        auto gate = std::make_shared<Gate>();
        {
            MusicLibrary library(loop, music(), [gate] { return std::make_unique<SlowFileReader>(gate); });
            library.scan();
            while (!gate->isReached()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Unlike _exit(), this runs the exit handlers and the destructors of static objects while
        // the scan's thread is still held at the gate. It also keeps the child from returning into
        // the test runner.
        std::exit(0);
    }
    // Stays -1 if the child is never reaped. With glibc that value reads as neither exited nor
    // killed by a signal, which is how the last line knows to kill the child and collect it.
    int status = -1;
    EXPECT_TRUE(waitFor([&] { return waitpid(child, &status, WNOHANG) == child; })) << "the process did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    if (!WIFEXITED(status) && !WIFSIGNALED(status)) kill(child, SIGKILL), waitpid(child, nullptr, 0);
}

TEST_F(MusicLibraryTest, DestroyingDuringAScanStopsItAndDeliversNothing) {
    const std::string wav = silentWav();
    // Enough files that the library is likely to go while its scan is still under way.
    for (int i = 0; i < 2000; ++i) writeFile(music() / ("song-" + std::to_string(i) + ".wav"), wav);
    int changes = 0;
    {
        MusicLibrary library(loop, music());
        library.setChangeHandler([&] { ++changes; });
        library.scan();
    }
    // Gives anything the scan might have left on the loop its chance to run before the count is
    // checked.
    loop.advanceBy(1);
    EXPECT_EQ(changes, 0);

    // A folder that does not exist counts as scanned and empty, so nobody waits for songs that
    // cannot come.
    MusicLibrary missing(loop, folder / "no-such-folder");
    missing.scan();
    missing.finishScan();
    EXPECT_TRUE(missing.scanned());
    EXPECT_TRUE(missing.songs().empty());
}
