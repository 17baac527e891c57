// Writing a file so that a crash leaves either the old state or the whole
// new file, never a part of it: the bytes go to a temporary file in the same
// folder, are flushed to disk, and the file is then renamed into place.
//
// Thread contract: any thread.
#pragma once

#include <filesystem>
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

}  // namespace zvp
