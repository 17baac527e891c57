// The custom theme files in the Documents folder: "IMAGE_0001.PNG" to
// "IMAGE_9999.PNG", PNG pictures that are the only record of the themes.
//
// A theme is written whole under a hidden temporary name (a draft,
// ".IMAGE.XXXXXX"), flushed, and then linked to the first free number, so a
// listing never sees half a file and no existing file (nor a link of that
// name) is ever replaced; drafts a killed program left are removed at the
// next start. Delete takes
// only a regular file with a theme name directly in the folder, whatever
// path it is given: no "..", no other folder, no symbolic link.
//
// Functions of the folder's contents; any thread.
#pragma once

#include "platform/images/Pixmap.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zvp {

inline constexpr int kLastThemeNumber = 9999;

// "IMAGE_0007.PNG" for 7.
std::string themeFileName(int number);
// 7 for "IMAGE_0007.PNG"; nothing for any other name (the number is four
// digits, 1 to 9999, and the name is exactly of that form).
std::optional<int> themeFileNumber(std::string_view name);

// The theme files in documents: regular files with a theme name, by number.
std::vector<std::filesystem::path> listThemeFiles(const std::filesystem::path& documents);

// The path of the lowest number whose name nothing in documents has, or
// nothing when IMAGE_9999.PNG is taken too.
std::optional<std::filesystem::path> findUniqueSavePath(const std::filesystem::path& documents);

struct ThemeSave {
    enum class Status { Saved, FolderFull, Failed };
    Status status = Status::Failed;
    std::filesystem::path file;  // Saved: the new theme file
    std::string error;           // FolderFull, Failed: a sentence for the user
    bool ok() const { return status == Status::Saved; }
};

// Writes image as a PNG theme file under the first free number.
ThemeSave saveThemeImage(const std::filesystem::path& documents, const Pixmap& image);

// Removes the drafts of theme saves that never finished (the program was
// killed between writing one and naming it): regular files directly in
// documents named ".IMAGE." and six letters, last changed more than
// kStaleDraftAge before now. A younger draft may be a save under way in
// another of the program's processes, and stays. The names removed.
inline constexpr std::chrono::seconds kStaleDraftAge{60};
// now: the time the files' modification times are compared with.
std::vector<std::string> removeStaleThemeDrafts(
    const std::filesystem::path& documents,
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

struct ThemeDelete {
    enum class Status { Removed, Refused, Failed };
    Status status = Status::Failed;
    std::string error;  // Refused, Failed: why
    bool ok() const { return status == Status::Removed; }
};

// Whether file is a theme file of documents: a regular file (not a link)
// named IMAGE_nnnn.PNG directly in it, reached without "..".
bool isThemeFile(const std::filesystem::path& documents, const std::filesystem::path& file);

// Removes file when it is a regular file named IMAGE_nnnn.PNG directly in
// documents; anything else is refused and left as it is.
ThemeDelete deleteThemeFile(const std::filesystem::path& documents, const std::filesystem::path& file);

}  // namespace zvp
