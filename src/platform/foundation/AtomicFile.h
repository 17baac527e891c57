// Writing files where every failure is seen: a short write, a full disk
// (ENOSPC from write or close), a file that cannot be made, a folder that
// cannot be flushed.
//
// A new file is written atomically, so that a crash leaves either the old
// state or the whole new file, never a part of it: the bytes go to a
// temporary file in the same folder, are flushed to disk, and the file is
// then renamed into place and its folder flushed. A file named by the user
// that may not be a regular file at all (a screenshot to /dev/full, say) is
// written in place instead.
//
// Thread contract: any thread.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace zvp {

enum class ExistingFile {
    Replace,  // the new file takes the place of one already there
    Keep,     // an existing file stays and the write fails
};

// Writes bytes to target (mode 0600). On failure returns false with the
// reason in error, and leaves no temporary file behind.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes, ExistingFile existing,
                         std::string* error = nullptr);

// Creates or truncates file and writes bytes into it (mode 0644 when made).
// Returns false with a message naming the file in *error when any part of it
// failed. Never blocks in open(): a FIFO without a reader is an error.
bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string* error);

// A whole file waiting for its name: written to a hidden temporary name in
// its folder (".<hint>.XXXXXX", mode 0600) and flushed to disk. It takes a
// name with placeAt(); the temporary name goes when the object does, so a
// file that never took a name leaves nothing behind. For a caller that
// chooses the name only once the bytes are safe (the first free number).
class StagedFile {
public:
    // Nothing, with the reason in *error, when the file cannot be written.
    static std::unique_ptr<StagedFile> write(const std::filesystem::path& folder, const std::string& hint,
                                             std::string_view bytes, std::string* error);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    enum class Placed { Done, NameTaken, Failed };
    // Gives the file the name target in the same folder. Keep never replaces
    // anything there, a dangling symbolic link included (NameTaken); Replace
    // renames over it. The folder is flushed after: Done only once the new
    // name is durable. Failed sets *error; a file placed with Keep whose
    // folder cannot be flushed is taken away again, while one placed with
    // Replace stays (what it replaced is gone either way).
    Placed placeAt(const std::filesystem::path& target, ExistingFile existing, std::string* error);

private:
    StagedFile(std::filesystem::path folder, std::string temporary)
        : folder_(std::move(folder)), temporary_(std::move(temporary)) {}

    std::filesystem::path folder_;
    std::string temporary_;  // empty once renamed into place
};

}  // namespace zvp
