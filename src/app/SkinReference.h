// Which skin references read back from the settings store may be shown. The
// program only ever stores a built-in skin's resource name or the path of a
// theme file in Documents; a store edited by hand may name any file of the
// machine (a FIFO, a device, someone's photo) or climb out of the resources
// with "../".
#pragma once

#include <filesystem>
#include <string>

namespace zvp {

// Whether a skin reference names a custom theme's file rather than an image
// resource: its first path component is "/".
bool isThemePath(const std::string& reference);

// True for a resource name (a file name without any '/'), for the path of a
// file directly inside documents (no "." or ".." on the way), and for the
// empty text (no skin).
bool isUsableSkinReference(const std::string& reference, const std::filesystem::path& documents);

}  // namespace zvp
