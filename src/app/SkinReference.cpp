/*
 * Judges a skin reference by its text alone, without looking at the disk.
 */
#include "app/SkinReference.h"

namespace zvp {

bool isThemePath(const std::string& reference) { return !reference.empty() && reference.front() == '/'; }

bool isUsableSkinReference(const std::string& reference, const std::filesystem::path& documents) {
    if (!isThemePath(reference)) return reference.find('/') == std::string::npos;
    const std::filesystem::path path(reference);
    // documents needs to come without a trailing '/', since parent_path() yields none and the two
    // would compare unequal.
    return path.lexically_normal() == path && path.has_filename() && path.parent_path() == documents;
}

}  // namespace zvp
