// The music scan's tag reading alone: the bytes are a song file, read by
// the tag reader through the tag module (TagLib, loaded once) as the scan
// reads each file of the music folder. The first byte picks the file's
// extension from those the scan takes (0 .mp3, 1 .ogg, 2 .oga, 3 .opus,
// 4 .flac, 5 .wav, 6 .aif, 7 .aiff, counted round), which picks TagLib's
// reader; the rest is the file.
//
// What must hold: a file is a song or not, never a crash or a hang; a song
// has a title (its tag, else the file's name) and is the file read.
#include "FuzzHome.h"

#include "platform/media/TagReader.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace {

constexpr std::array<const char*, 8> kExtensions = {".mp3", ".ogg", ".oga", ".opus", ".flac", ".wav", ".aif", ".aiff"};

struct Reader {
    zvp::fuzzing::FuzzHome scratch;
    zvp::TagReader tags;

    Reader() {
        if (tags.isLoaded()) return;
        // The tag module is built beside the target: without it nothing is tried.
        std::fprintf(stderr, "song_tags: the tag module cannot be loaded: %s\n", tags.problem().c_str());
        std::abort();
    }
};

Reader& reader() {
    static Reader r;
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::filesystem::path file = reader().scratch.root() / (std::string("song") + kExtensions[data[0] % 8]);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));

    const std::optional<zvp::Song> song = reader().tags.readSong(file);
    if (song) assert(!song->title.empty() && song->path == file && "a song without a title or of another file");
    return 0;
}
