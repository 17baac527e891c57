// Reads songs' titles and artists with TagLib, safely: each file is opened
// non-blocking and checked to be a regular file before a byte is read, so a
// FIFO or a device never stalls the reader, and TagLib reads through that
// descriptor only. TagLib is handed only files whose first bytes are those
// of an audio container (an ID3 tag or an MPEG frame, Ogg, FLAC, RIFF WAVE,
// AIFF), as the format those bytes name whatever the file is called: a file
// of another kind costs a few bytes, and none costs more than the tag
// module's read budget (TagModule.h). TagLib
// lives in the tag module (TagModule.h), which a TagReader loads for its
// lifetime: the music scan holds one while it reads and lets TagLib go when
// it is done.
//
// Thread contract: the free functions any thread; a SongReader is used by
// one thread at a time (the library's scanner).
#pragma once

#include "platform/foundation/SharedLibrary.h"
#include "platform/media/Song.h"
#include "platform/media/TagModule.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zvp {

// Whether the name ends in an extension of a format both TagLib and the
// audio player read (mp3, ogg, oga, opus, flac, wav, aif, aiff; any case).
bool hasAudioExtension(const std::filesystem::path& file);

// The extension of the format whose container head starts with the bytes
// given (".mp3", ".ogg", ".flac", ".wav", ".aiff", ...), the file's own
// extension where that names the same container; empty when the bytes
// begin no audio container.
std::string audioContainerExtension(std::string_view head, const std::filesystem::path& file);

// Where the tag module is (modulePath).
std::filesystem::path tagModulePath();

// What the music scan reads each song with.
class SongReader {
public:
    virtual ~SongReader() = default;
    // The song in file, or nothing when it is no song this reader can read.
    virtual std::optional<Song> readSong(const std::filesystem::path& file) const = 0;
};

class TagReader final : public SongReader {
public:
    // Loads the tag module (and TagLib with it); see isLoaded().
    TagReader();
    // Unloads them.
    ~TagReader() = default;
    TagReader(const TagReader&) = delete;
    TagReader& operator=(const TagReader&) = delete;

    bool isLoaded() const { return readTags_ != nullptr; }
    // Why the module cannot be used; empty when it can.
    const std::string& problem() const { return problem_; }

    // The song in file, or nothing when it is unreadable, not a regular
    // file, not an audio container by its first bytes, not one TagLib can
    // read, or the module is not loaded.
    std::optional<Song> readSong(const std::filesystem::path& file) const override;

private:
    SharedLibrary module_;
    ZvpReadTags readTags_ = nullptr;
    std::string problem_;
};

}  // namespace zvp
