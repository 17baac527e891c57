// Reads songs' titles and artists with TagLib, safely: each file is opened
// non-blocking and checked to be a regular file before a byte is read, so a
// FIFO or a device never stalls the reader, and TagLib reads through that
// descriptor only. TagLib lives in the tag module (TagModule.h), which a
// TagReader loads for its lifetime: the music scan holds one while it reads
// and lets TagLib go when it is done.
//
// Thread contract: hasAudioExtension any thread; a TagReader is used by one
// thread at a time (the library's scanner).
#pragma once

#include "platform/foundation/SharedLibrary.h"
#include "platform/media/Song.h"
#include "platform/media/TagModule.h"

#include <filesystem>
#include <optional>
#include <string>

namespace zvp {

// Whether the name ends in an extension of a format both TagLib and the
// audio player read (mp3, ogg, oga, opus, flac, wav, aif, aiff; any case).
bool hasAudioExtension(const std::filesystem::path& file);

// Where the tag module is (modulePath).
std::filesystem::path tagModulePath();

class TagReader {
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
    // file, not audio that TagLib recognises, or the module is not loaded.
    std::optional<Song> readSong(const std::filesystem::path& file) const;

private:
    SharedLibrary module_;
    ZvpReadTags readTags_ = nullptr;
    std::string problem_;
};

}  // namespace zvp
