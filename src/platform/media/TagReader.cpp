#include "platform/media/TagReader.h"

#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tiostream.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace zvp {

namespace {

// A read-only TagLib stream over a descriptor we opened and checked.
class DescriptorStream final : public TagLib::IOStream {
public:
    DescriptorStream(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    ~DescriptorStream() override { ::close(fd_); }

    TagLib::FileName name() const override { return name_.c_str(); }

    TagLib::ByteVector readBlock(unsigned long length) override {
        // A corrupt header may ask for far more than the file holds.
        const long remaining = std::max(0L, size() - tell());
        length = std::min<unsigned long>(length, static_cast<unsigned long>(remaining));
        TagLib::ByteVector block(static_cast<unsigned int>(length), '\0');
        size_t done = 0;
        while (done < length) {
            const ssize_t n = ::read(fd_, block.data() + done, length - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        block.resize(static_cast<unsigned int>(done));
        return block;
    }

    // Tags are only read here; TagLib never writes through this stream.
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    void truncate(long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return fd_ >= 0; }

    void seek(long offset, Position p) override {
        const int whence = p == Beginning ? SEEK_SET : p == Current ? SEEK_CUR : SEEK_END;
        ::lseek(fd_, offset, whence);
    }
    long tell() const override { return static_cast<long>(::lseek(fd_, 0, SEEK_CUR)); }
    long length() override { return size(); }

private:
    long size() const {
        struct stat st {};
        return ::fstat(fd_, &st) == 0 ? static_cast<long>(st.st_size) : 0;
    }

    int fd_;
    std::string name_;
};

std::string lowerExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

bool hasAudioExtension(const std::filesystem::path& file) {
    static constexpr std::array<const char*, 8> kExtensions = {".mp3", ".ogg", ".oga", ".opus",
                                                              ".flac", ".wav", ".aif", ".aiff"};
    const std::string extension = lowerExtension(file);
    return std::any_of(kExtensions.begin(), kExtensions.end(), [&](const char* e) { return extension == e; });
}

std::optional<Song> readSong(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) {
        ::close(fd);
        return std::nullopt;
    }
    // TagLib picks the format by the extension of the stream's name.
    DescriptorStream stream(fd, "song" + lowerExtension(file));
    TagLib::FileRef ref(&stream, true, TagLib::AudioProperties::Fast);
    if (ref.isNull() || !ref.file()->isValid() || !ref.audioProperties() || ref.audioProperties()->sampleRate() <= 0)
        return std::nullopt;

    Song song;
    song.path = file;
    if (const TagLib::Tag* tag = ref.tag()) {
        song.title = tag->title().stripWhiteSpace().to8Bit(true);
        song.artist = tag->artist().stripWhiteSpace().to8Bit(true);
    }
    if (song.title.empty()) song.title = file.stem().string();
    return song;
}

}  // namespace zvp
