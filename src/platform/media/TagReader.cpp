/*
 * Turns a path into a Song, judging the bytes before any tags are read. readSong() opens the file,
 * lets audioContainerExtension() choose a format from the first twelve bytes, and hands the same
 * descriptor with that format to the function the constructor resolved from the tag module. While
 * that function is null, readSong() returns nothing before it opens anything. hasAudioExtension()
 * judges the name alone, and readSong() does not consult it.
 */
#include "platform/media/TagReader.h"

#include "platform/foundation/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>

namespace zvp {

namespace {

std::string lowerExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // tolower() is undefined for negative values, which a plain char can hold for UTF-8 bytes,
    // hence the unsigned char parameter.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// Closes the descriptor when the read is over, whichever way it ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

constexpr size_t kHeadBytes = 12;  // enough for every container's signature

// The length test comes first because substr() throws when at lies past the end; a short head
// simply does not match.
bool hasAt(std::string_view head, size_t at, std::string_view signature) {
    return head.size() >= at + signature.size() && head.substr(at, signature.size()) == signature;
}

// The first bytes of a valid MPEG audio frame header: the frame sync, and a
// version, layer, bitrate and sample rate that are not reserved.
bool isMpegFrameHeader(std::string_view head) {
    if (head.size() < 3) return false;
    const auto b1 = static_cast<unsigned char>(head[1]), b2 = static_cast<unsigned char>(head[2]);
    // FF FB 90 passes: version bits 3, layer bits 1, bitrate 9, sample rate 0. FF F1, as AAC in
    // ADTS can begin, has layer bits 0 and fails.
    return static_cast<unsigned char>(head[0]) == 0xFF && (b1 & 0xE0) == 0xE0 && ((b1 >> 3) & 3) != 1 &&
           ((b1 >> 1) & 3) != 0 && (b2 >> 4) != 0xF && ((b2 >> 2) & 3) != 3;
}

}  // namespace

std::string audioContainerExtension(std::string_view head, const std::filesystem::path& file) {
    const std::string own = lowerExtension(file);
    auto ownIfAmong = [&](std::initializer_list<const char*> family) -> std::string {
        for (const char* e : family)
            if (own == e) return own;
        // The first entry is the fallback: Ogg bytes in song.mp3 give .oga, while song.opus keeps
        // .opus.
        return *family.begin();
    };
    if (hasAt(head, 0, "fLaC")) return ".flac";
    if (hasAt(head, 0, "OggS")) return ownIfAmong({".oga", ".ogg", ".opus"});  // .oga: TagLib tries its codecs
    if (hasAt(head, 0, "RIFF") && hasAt(head, 8, "WAVE")) return ".wav";
    if (hasAt(head, 0, "FORM") && (hasAt(head, 8, "AIFF") || hasAt(head, 8, "AIFC")))
        return ownIfAmong({".aiff", ".aif"});
    // An ID3v2 tag stands before MPEG audio, and sometimes before FLAC.
    if (hasAt(head, 0, "ID3")) return own == ".flac" ? own : ".mp3";
    if (isMpegFrameHeader(head)) return ".mp3";
    return {};
}

bool hasAudioExtension(const std::filesystem::path& file) {
    static constexpr std::array<const char*, 8> kExtensions = {".mp3", ".ogg", ".oga", ".opus",
                                                              ".flac", ".wav", ".aif", ".aiff"};
    const std::string extension = lowerExtension(file);
    return std::any_of(kExtensions.begin(), kExtensions.end(), [&](const char* e) { return extension == e; });
}

std::filesystem::path tagModulePath() { return modulePath(kTagModuleFile); }

TagReader::TagReader() : module_(tagModulePath().c_str()) {
    if (!module_.resolve(kTagModuleFunction, readTags_))
        problem_ = module_.isLoaded() ? std::string("the tag module has no ") + kTagModuleFunction : module_.problem();
}

std::optional<Song> TagReader::readSong(const std::filesystem::path& file) const {
    if (!readTags_) return std::nullopt;
    const Descriptor descriptor{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (descriptor.fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(descriptor.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return std::nullopt;
    char head[kHeadBytes];
    // pread() leaves the file offset at 0 for the module's own reading; a failed read counts as an
    // empty head and ends in no song.
    const ssize_t got = ::pread(descriptor.fd, head, sizeof head, 0);
    const std::string extension = audioContainerExtension({head, size_t(std::max<ssize_t>(got, 0))}, file);
    if (extension.empty()) return std::nullopt;

    Song song;
    auto found = [](void* context, const char* title, const char* artist) {
        auto* s = static_cast<Song*>(context);
        // Copied here, since the pointers belong to strings local to the module's function.
        s->title = title;
        s->artist = artist;
    };
    if (!readTags_(descriptor.fd, extension.c_str(), found, &song)) return std::nullopt;
    song.path = file;
    // Only the last extension goes: an untitled live.2.mp3 is listed as live.2.
    if (song.title.empty()) song.title = file.stem().string();
    return song;
}

}  // namespace zvp
