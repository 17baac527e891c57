// Reading files that come from outside the program: sysfs attributes, the
// configuration file, scripts, system descriptions. A FIFO or a device in
// place of such a file would block open() or never end (/dev/zero), and a
// huge file would be read whole; so a file that is plainly not a regular
// file is not opened at all, one that is is opened without blocking and
// checked again, and it is read up to a cap.
//
// Any thread.
#pragma once

#include <cstddef>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>

namespace zvp {

struct FileText {
    enum class Status { Read, Missing, Refused };
    Status status = Status::Missing;
    std::string text;   // Read: the whole content
    std::string error;  // Missing, Refused: what is wrong, naming the file
    bool tooLarge = false;  // Refused because the file is larger than the cap


    bool ok() const { return status == Status::Read; }
};

// The whole content of a regular file of at most maxBytes. A file that does
// not exist is Missing; one that is not a regular file, is larger than
// maxBytes or cannot be read is Refused. A file whose size on disk is
// already over maxBytes is refused without reading it (sysfs and procfs
// files report 4096 or 0 bytes, so their content decides). Memory grows
// with what is read, not with the cap.
FileText readBoundedFile(const std::filesystem::path& file, size_t maxBytes);

// An open regular file read as a stream (scripts). Never blocks in open().
class InputFile {
public:
    // On failure returns nothing and sets *error to a message naming the file.
    static std::unique_ptr<InputFile> open(const std::filesystem::path& file, std::string* error);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    std::istream& stream() { return stream_; }
    // Set when a read failed (rather than reached the end): the reason.
    const std::string& readError() const { return buffer_.error; }

private:
    struct Buffer : std::streambuf {
        int fd = -1;
        char data[64 * 1024];
        std::string error;
        int_type underflow() override;
    };
    explicit InputFile(int fd);

    Buffer buffer_;
    std::istream stream_;
};

}  // namespace zvp
