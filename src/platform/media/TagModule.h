// The interface of the tag module, libzelvora-pro-tags.so: the part of the
// program that reads songs' tags with TagLib, built as a module of its own
// so that the program loads TagLib only while it scans the music folder and
// unloads it afterwards (TagLib's mapping and start-up cost every run
// otherwise, and its memory would stay). Plain C types only: the module and
// the program share nothing else.
#pragma once

extern "C" {

// Receives the title and artist tags of a song (UTF-8, blanks around them
// taken off; empty when the file has none).
typedef void (*ZvpTagsFound)(void* context, const char* title, const char* artist);

// Reads the tags of the file open on fd, whose format is that of the file
// name extension `extension` (".mp3", ".WAV", ...), through fd alone,
// without writing, and no more than kTagModuleReadBudget bytes of it.
// Returns 1 and calls found once when the file is audio of a format TagLib
// knows with a sample rate; else returns 0. Leaves fd open.
typedef int (*ZvpReadTags)(int fd, const char* extension, ZvpTagsFound found, void* context);

}  // extern "C"

namespace zvp {

// The module's file name (see tagModulePath) and its one function, of type
// ZvpReadTags.
inline constexpr const char* kTagModuleFile = "libzelvora-pro-tags.so";
inline constexpr const char* kTagModuleFunction = "zvp_read_tags";

// The most one reading of tags reads of a file: tags with their cover art
// fit (a FLAC picture block holds at most 16 MiB), and a search for them
// through a huge file of something else stops there, about a second of
// TagLib's work in.
inline constexpr unsigned long kTagModuleReadBudget = 32ul << 20;

}  // namespace zvp
