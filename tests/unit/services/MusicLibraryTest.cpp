/*
 * Builds music folders from tiny but real WAV and MP3 files and checks how songs are found,
 * tagged, sorted and delivered. A scan reads the tags away from the main thread and hands over its
 * list through the run loop, so a test calls finishScan or turns the loop before it looks at the
 * songs. Other cases choose the music folder from user-dirs text and the environment. Two tests
 * also check that the tag module is unmapped again once its work is done.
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
#include <unistd.h>

#include <cstdint>

using namespace zvp;
using namespace zvp::testing;

namespace {

// Low byte first, as RIFF stores numbers: 44100 is 0xAC44 and goes out through put32 as 44 AC 00
// 00.
void put16(std::string& s, uint16_t v) { s.append({static_cast<char>(v & 0xff), static_cast<char>(v >> 8)}); }
void put32(std::string& s, uint32_t v) {
    put16(s, static_cast<uint16_t>(v & 0xffff));
    put16(s, static_cast<uint16_t>(v >> 16));
}

// A tenth of a second of silence: 16-bit mono PCM at 44.1 kHz.
std::string silentWav() {
    // 4,410 samples of two bytes each, 8,820 bytes.
    const uint32_t dataBytes = 4410 * 2;
    std::string s = "RIFF";
    // Counts what follows this field: 36 bytes of headers and the 8,820 of data make 8,856, eight
    // less than the whole file. A wrong size could make the reader miss the data or the tag.
    put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);  // PCM
    put16(s, 1);  // mono
    put32(s, 44100);
    // Bytes per second, 88,200, then bytes per sample frame and bits per sample. They must agree
    // with the rate and the single channel above.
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
    // The literal ends at its NUL, so the string holds three bytes, and resize supplies the fourth
    // header byte along with the silence. The frame length is 144 * 128,000 / 44,100, cut down to
    // 417; with another length the next header would not be where a reader looks for it.
    std::string frame = "\xFF\xFB\x90\x00";
    frame.resize(417, '\0');
    std::string s;
    for (int i = 0; i < 10; ++i) s += frame;
    return s;
}

void tag(TagLib::Tag* tag, const std::string& title, const std::string& artist) {
    // The encoding is named because TagLib takes a std::string for Latin-1 otherwise, which would
    // garble "Ça va".
    tag->setTitle(TagLib::String(title, TagLib::String::UTF8));
    tag->setArtist(TagLib::String(artist, TagLib::String::UTF8));
}

void writeWav(const std::filesystem::path& file, const std::string& title = {}, const std::string& artist = {}) {
    writeFile(file, silentWav());
    // Without title and artist the file stays untagged, which is how the tests get songs that are
    // named after their file.
    if (title.empty() && artist.empty()) return;
    TagLib::RIFF::WAV::File wav(file.c_str());
    tag(wav.tag(), title, artist);
    ASSERT_TRUE(wav.save()) << file;
}

void writeMp3(const std::filesystem::path& file, const std::string& title = {}, const std::string& artist = {}) {
    writeFile(file, silentMp3());
    if (title.empty() && artist.empty()) return;
    TagLib::MPEG::File mp3(file.c_str());
    // The argument asks for the tag to be created, as the bare frames have none to fill in.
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
    // Not created here: a test makes it by writing files into it.
    std::filesystem::path music() const { return folder / "Music"; }

    TempFolder folder;
    VirtualClock clock{1'700'000'000.0};
    RunLoop loop{clock};
};

}  // namespace

TEST(MusicFolder, ReadsXdgMusicDirFromUserDirs) {
    const std::filesystem::path home = "/home/ann";
    // No value means that the text names no usable folder. The value must be quoted and absolute
    // or start with $HOME as a whole word, so $HOMEX does not count, and the key must match in
    // full. The home folder itself is not taken as a music folder.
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
    writeFile(folder / "config" / "user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Klang\"\n");
    writeFile(home / ".config" / "user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Dot\"\n");

    EXPECT_EQ(musicFolderFor(home, folder / "config"), home / "Klang");
    // Only the given configuration folder is read. The file in home/.config is passed over here,
    // so the answer is Music and not Dot.
    EXPECT_EQ(musicFolderFor(home, folder / "nowhere"), home / "Music");

    ScopedEnv homeVariable("HOME", home.string());
    {
        ScopedEnv config("XDG_CONFIG_HOME", (folder / "config").string());
        EXPECT_EQ(defaultMusicFolder(), home / "Klang");
    }
    {
        ScopedEnv config("XDG_CONFIG_HOME", std::string("relative/config"));
        // With the relative path ignored, .config in the home takes its place, and its file names
        // Dot.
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
    // Folders behind links are searched too, which is how Gamma gets into the list from outside
    // the music folder.
    std::filesystem::create_directory_symlink(folder / "Elsewhere", music() / "linked");
    // This link leads back to the folder itself and the next one to its parent. A walk that did
    // not notice folders it had been in would go round in circles or list songs twice.
    std::filesystem::create_directory_symlink(".", music() / "loop");
    std::filesystem::create_directory_symlink("..", music() / "Album" / "up");
    // A second name for b.wav must not add a third "beta".
    std::filesystem::create_symlink(music() / "b.wav", music() / "same-file.wav");
    std::filesystem::create_symlink("/nonexistent.wav", music() / "dangling.wav");
    // Reading this device never ends, and opening the FIFO below can block, so both must be turned
    // away by their kind, whatever their names say.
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
    // ASCII letters sort without regard to case, which puts beta between Alpha and Gamma, while Ça
    // va comes after x. Untagged files give their name without the ending: "untitled song" and
    // "x".
    std::vector<std::string> expected = {"Alpha", "beta", "beta", "Gamma", "untitled song", "x", "Ça va"};
    // Index 4 lies just behind Gamma, the place where the title belongs in the order.
    if (root) expected.insert(expected.begin() + 4, "Locked");
    EXPECT_EQ(titles(library.songs()), expected);

    const std::vector<Song> betas = library.songsTitled("beta");
    ASSERT_EQ(betas.size(), 2u);
    // Equal titles are ordered by artist, Another before Band.
    EXPECT_EQ(betas[0].artist, "Another");
    EXPECT_EQ(betas[0].path, music() / "Album" / "b2.WAV");
    EXPECT_EQ(betas[1].artist, "Band");
    EXPECT_TRUE(library.songsTitled("Beta").empty()) << "titles match exactly";
    EXPECT_EQ(library.songsTitled("Ça va").at(0).artist, "Chanteuse");
    EXPECT_EQ(library.songsTitled("x").at(0).artist, "");
}

// The module is mapped while the reader lives and gone after the inner scope, so whoever holds a
// reader also holds TagLib in memory.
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
        // Track numbers run against the order of writing: i = 0 gives disc-00/track-1999, i = 1
        // gives disc-01/track-1998. A sorted list therefore cannot come from the order of writing
        // or of the folders.
        std::snprintf(name, sizeof name, "disc-%02d/track-%04d.wav", i % 20, 1999 - i);
        writeFile(music() / name, wav);
    }
    MusicLibrary library(loop, music());
    int done = 0;
    library.scan([&] { ++done; });
    // Holds even if the reading is already over, because the loop has not turned since scan was
    // called.
    EXPECT_FALSE(library.scanned()) << "the songs arrive through the loop, not inside scan()";
    ASSERT_TRUE(pumpUntil(loop, [&] { return done > 0; }));
    EXPECT_EQ(done, 1);
    ASSERT_EQ(library.songs().size(), 2000u);
    EXPECT_EQ(library.songs().front().title, "track-0000");
    EXPECT_EQ(library.songs().back().title, "track-1999");

    // A new scan sees a new song; the old list stays until it is in place.
    writeWav(music() / "new.wav", "Zulu");
    library.scan([&] { ++done; });
    // The second scan is under way, and readers still see the whole old list, not an empty or
    // partial one.
    EXPECT_EQ(library.songs().size(), 2000u);
    ASSERT_TRUE(pumpUntil(loop, [&] { return done > 1; }));
    EXPECT_EQ(library.songs().size(), 2001u);
    EXPECT_EQ(library.songs().back().title, "Zulu");
}

TEST_F(MusicLibraryTest, DestroyingDuringAScanStopsItAndDeliversNothing) {
    const std::string wav = silentWav();
    // So many files make it likely that the scan is still running when the library is destroyed.
    for (int i = 0; i < 2000; ++i) writeFile(music() / ("song-" + std::to_string(i) + ".wav"), wav);
    int done = 0;
    {
        MusicLibrary library(loop, music());
        library.scan([&] { ++done; });
    }
    // A delivery left on the loop would run here, after its library is gone, and raise done.
    loop.runPending();
    EXPECT_EQ(done, 0);

    // A folder that does not exist counts as a finished scan with no songs, so callers need not
    // treat it apart.
    MusicLibrary missing(loop, folder / "no-such-folder");
    missing.scan();
    missing.finishScan();
    EXPECT_TRUE(missing.scanned());
    EXPECT_TRUE(missing.songs().empty());
}
