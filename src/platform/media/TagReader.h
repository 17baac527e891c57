// Reads one song's title and artist with TagLib, safely: the file is opened
// non-blocking and checked to be a regular file before a byte is read, so a
// FIFO or a device never stalls the reader, and TagLib reads through that
// descriptor only.
//
// Thread contract: pure functions; any thread (the library's scanner).
#pragma once

#include "platform/media/Song.h"

#include <filesystem>
#include <optional>

namespace zvp {

// Whether the name ends in an extension of a format both TagLib and the
// audio player read (mp3, ogg, oga, opus, flac, wav, aif, aiff; any case).
bool hasAudioExtension(const std::filesystem::path& file);

// The song in file, or nothing when it is unreadable, not a regular file, or
// not audio that TagLib recognises.
std::optional<Song> readSong(const std::filesystem::path& file);

}  // namespace zvp
