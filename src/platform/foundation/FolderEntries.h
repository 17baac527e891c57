// The names in a folder that a person sees: every entry but the hidden ones
// (a leading dot, which also drops "." and ".."). The folder is opened
// without blocking; one that cannot be read has no names.
//
// Any thread.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zvp {

// In the order the folder lists them.
std::vector<std::string> visibleFolderEntries(const std::filesystem::path& folder);

}  // namespace zvp
