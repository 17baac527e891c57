// Writing a whole file where every failure is seen: a short write, a full
// disk (ENOSPC from write or close) or a file that cannot be made.
// Any thread.
#pragma once

#include <filesystem>
#include <string>

namespace zvp {

// Creates or replaces file with bytes. Returns false with a message naming
// the file in *error when any part of it failed. Never blocks in open(): a
// FIFO without a reader is an error.
bool writeWholeFile(const std::filesystem::path& file, const std::string& bytes, std::string* error);

}  // namespace zvp
