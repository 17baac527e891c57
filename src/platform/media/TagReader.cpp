#include "platform/media/TagReader.h"

#include "platform/foundation/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace zvp {

namespace {

std::string lowerExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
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

}  // namespace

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

    Song song;
    auto found = [](void* context, const char* title, const char* artist) {
        auto* s = static_cast<Song*>(context);
        s->title = title;
        s->artist = artist;
    };
    if (!readTags_(descriptor.fd, lowerExtension(file).c_str(), found, &song)) return std::nullopt;
    song.path = file;
    if (song.title.empty()) song.title = file.stem().string();
    return song;
}

}  // namespace zvp
