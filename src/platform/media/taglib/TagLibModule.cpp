// The tag module (see TagModule.h): TagLib reads the tags of one song
// through a descriptor the program opened and checked, so a FIFO or a
// device never stalls it and it reads nothing else. The audio properties
// are read in TagLib's fast style, enough to tell audio from something else
// behind the right first bytes, and the stream ends for TagLib once it has
// read zvp::kTagModuleReadBudget bytes: a search for a tag or a frame
// through a huge file of something else stops there.
#include "platform/media/TagModule.h"

#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tiostream.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace {

// A read-only TagLib stream over a descriptor the caller owns.
class DescriptorStream final : public TagLib::IOStream {
public:
    DescriptorStream(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}

    TagLib::FileName name() const override { return name_.c_str(); }

    TagLib::ByteVector readBlock(unsigned long length) override {
        // A corrupt header may ask for far more than the file holds.
        const long remaining = std::max(0L, size() - tell());
        length = std::min<unsigned long>(length, static_cast<unsigned long>(remaining));
        length = std::min<unsigned long>(length, zvp::kTagModuleReadBudget - read_);
        TagLib::ByteVector block(static_cast<unsigned int>(length), '\0');
        size_t done = 0;
        while (done < length) {
            const ssize_t n = ::read(fd_, block.data() + done, length - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        block.resize(static_cast<unsigned int>(done));
        read_ += done;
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
    unsigned long read_ = 0;  // bytes read so far, up to the budget
};

std::string trimmed(const TagLib::String& text) { return text.stripWhiteSpace().to8Bit(true); }

}  // namespace

extern "C" __attribute__((visibility("default"))) int zvp_read_tags(int fd, const char* extension,
                                                                    ZvpTagsFound found, void* context) {
    // Nothing may leave a C function: a file TagLib cannot take is no song.
    try {
        // TagLib picks the format by the extension of the stream's name.
        DescriptorStream stream(fd, std::string("song") + extension);
        TagLib::FileRef ref(&stream, true, TagLib::AudioProperties::Fast);
        if (ref.isNull() || !ref.file()->isValid() || !ref.audioProperties() ||
            ref.audioProperties()->sampleRate() <= 0)
            return 0;
        std::string title, artist;
        if (const TagLib::Tag* tag = ref.tag()) {
            title = trimmed(tag->title());
            artist = trimmed(tag->artist());
        }
        found(context, title.c_str(), artist.c_str());
        return 1;
    } catch (...) {
        return 0;
    }
}
