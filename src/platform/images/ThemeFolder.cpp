/*
 * Keeps numbered theme pictures in one folder: lists them, adds one, deletes one and clears out
 * abandoned drafts. A save looks for a free number, encodes the picture in memory, writes it once
 * to a staged file and then places that file, moving up a number whenever the name is already
 * taken. Listing, clearing and deleting open the folder and look names up relative to that
 * descriptor, so their checks and removals act on the same directory even if its path is renamed
 * meanwhile. Nothing is remembered between calls; the folder itself is the only shared state.
 */
#include "platform/images/ThemeFolder.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/images/PixmapSurface.h"
#include "platform/images/PngFile.h"

#include <SDL.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace zvp {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "IMAGE_", kSuffix = ".PNG";
// The draft's hint: StagedFile names it "." + hint + "." and six letters.
constexpr const char* kDraftHint = "IMAGE";
constexpr std::string_view kDraftPrefix = ".IMAGE.";

// The size test comes first so that both substr() calls stay in range: 7 characters of prefix and
// 6 more, so ".IMAGE.a1B2c3" passes with 13. The cast matters because isalnum() is undefined for
// negative char values.
bool isDraftName(std::string_view name) {
    if (name.size() != kDraftPrefix.size() + 6 || name.substr(0, kDraftPrefix.size()) != kDraftPrefix) return false;
    for (char c : name.substr(kDraftPrefix.size()))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// Whether anything at all has the name: a file, a folder, a dangling link.
// A name that cannot be looked at counts as taken, unless the folder itself
// is missing (the write then says why).
bool nameTaken(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

// A folder path in one spelling: "docs/" and "docs/./" are "docs".
fs::path folderKey(const fs::path& folder) {
    fs::path normal = folder.lexically_normal();
    // Normalising keeps a trailing slash, which leaves the filename empty, and parent_path() then
    // drops it. The root has no relative path and stays as it is. The comparison is by spelling
    // alone: links are not resolved, and a relative path never equals an absolute one.
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    return normal;
}

// The folder opened for *at() calls; -1 when it cannot be.
struct FolderHandle {
    int fd;
    explicit FolderHandle(const fs::path& folder)
        : fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~FolderHandle() {
        if (fd >= 0) ::close(fd);
    }
    // The handle owns its descriptor; a copy would close the same number twice, perhaps after
    // another open had reused it.
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
};

bool isRegularEntry(int folder, const char* name) {
    struct stat info {};
    return ::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
}

// Why file cannot be a theme file of documents by its path alone; empty
// when its path is one of a theme file.
std::string whyNotThemePath(const fs::path& documents, const fs::path& file) {
    // The raw path is searched before folderKey() sees it, because normalising would fold
    // "docs/sub/../IMAGE_0001.PNG" into "docs" and hide the detour.
    for (const fs::path& part : file)
        if (part == "..") return file.string() + " leaves its folder";
    if (!themeFileNumber(file.filename().string())) return file.string() + " is not named like a theme file";
    if (folderKey(file.parent_path()) != folderKey(documents)) return file.string() + " is not in " + documents.string();
    return {};
}

}  // namespace

std::string themeFileName(int number) {
    char name[32];
    // Four digits is a minimum width: 10000 would give "IMAGE_10000.PNG", which themeFileNumber()
    // rejects, so callers stay within kLastThemeNumber.
    std::snprintf(name, sizeof name, "IMAGE_%04d.PNG", number);
    return name;
}

std::optional<int> themeFileNumber(std::string_view name) {
    // Exactly 6 + 4 + 4 = 14 characters, which also keeps the substr() calls below in range.
    if (name.size() != kPrefix.size() + 4 + kSuffix.size()) return std::nullopt;
    if (name.substr(0, kPrefix.size()) != kPrefix || name.substr(name.size() - kSuffix.size()) != kSuffix)
        return std::nullopt;
    int number = 0;
    for (char c : name.substr(kPrefix.size(), 4)) {
        if (c < '0' || c > '9') return std::nullopt;
        // "0042" goes 0, 0, 4, 42; "0000" passes the digit test and is turned away after the loop.
        number = number * 10 + (c - '0');
    }
    if (number < 1) return std::nullopt;
    return number;
}

std::vector<fs::path> listThemeFiles(const fs::path& documents) {
    std::vector<std::pair<int, fs::path>> found;
    FolderHandle folder(documents);
    if (folder.fd < 0) return {};
    // closedir() closes the descriptor that fdopendir() took over, so the listing gets a duplicate
    // and folder keeps its own for the entry checks. When fdopendir() fails, the duplicate still
    // belongs to this function and is closed here.
    const int listing = ::dup(folder.fd);
    DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0) ::close(listing);
        return {};
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<int> number = themeFileNumber(entry->d_name);
        if (number && isRegularEntry(folder.fd, entry->d_name)) found.emplace_back(*number, documents / entry->d_name);
    }
    ::closedir(dir);
    // Pairs sort by number first, since readdir() gives no useful order.
    std::sort(found.begin(), found.end());
    std::vector<fs::path> files;
    files.reserve(found.size());
    for (auto& [number, path] : found) files.push_back(std::move(path));
    return files;
}

// Gaps are filled: with 1 and 3 present the answer is 2. The name is not reserved, so whoever uses
// it must still cope with finding it taken.
std::optional<fs::path> findUniqueSavePath(const fs::path& documents) {
    for (int n = 1; n <= kLastThemeNumber; ++n) {
        fs::path path = documents / themeFileName(n);
        if (!nameTaken(path)) return path;
    }
    return std::nullopt;
}

ThemeSave saveThemeImage(const fs::path& documents, const Pixmap& image) {
    ThemeSave result;
    const std::optional<fs::path> free = findUniqueSavePath(documents);
    if (!free) {
        result.status = ThemeSave::Status::FolderFull;
        result.error = "The theme folder is full: it holds IMAGE_0001.PNG to IMAGE_9999.PNG.";
        return result;
    }
    // The product is computed in size_t so that large sides do not overflow int. A 2 x 2 picture
    // needs 16 bytes. The status stays at its default, Failed.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < size_t(image.width) * size_t(image.height) * 4) {
        result.error = "There is no picture to save.";
        return result;
    }

    std::string bytes, why;
    SDL_Surface* surface = surfaceOver(image);
    const bool encoded = surface && encodePng(surface, &bytes, &why);
    // With no surface encodePng() never ran, so why is still empty and the reason comes from SDL,
    // read before any further SDL call.
    if (!surface) why = SDL_GetError();
    if (surface) SDL_FreeSurface(surface);
    if (!encoded) {
        result.error = "The theme picture cannot be made: " + why + ".";
        return result;
    }

    std::unique_ptr<StagedFile> staged = StagedFile::write(documents, kDraftHint, bytes, &why);
    if (!staged) {
        result.error = "The theme cannot be saved: " + why + ".";
        return result;
    }
    // Another program may take a number in the meantime: the link then
    // fails and the next free number is tried.
    for (int n = *themeFileNumber(free->filename().string()); n <= kLastThemeNumber; ++n) {
        const fs::path target = documents / themeFileName(n);
        // This only skips names known to be taken; placeAt() with Keep settles the race for the
        // rest.
        if (nameTaken(target)) continue;
        switch (staged->placeAt(target, ExistingFile::Keep, &why)) {
            case StagedFile::Placed::Done:
                result.status = ThemeSave::Status::Saved;
                result.file = target;
                return result;
            // Inside the switch, continue moves the for loop to its next number, with the same
            // staged file.
            case StagedFile::Placed::NameTaken: continue;
            case StagedFile::Placed::Failed:
                result.error = "The theme cannot be saved: " + why + ".";
                return result;
        }
    }
    result.status = ThemeSave::Status::FolderFull;
    result.error = "The theme folder is full: it holds IMAGE_0001.PNG to IMAGE_9999.PNG.";
    return result;
}

std::vector<std::string> removeStaleThemeDrafts(const fs::path& documents, std::chrono::system_clock::time_point now) {
    std::vector<std::string> removed;
    FolderHandle folder(documents);
    if (folder.fd < 0) return removed;
    const int listing = ::dup(folder.fd);
    DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0) ::close(listing);
        return removed;
    }
    // Modification times count from the system clock's epoch.
    const auto cutoff = std::chrono::duration_cast<std::chrono::nanoseconds>((now - kStaleDraftAge).time_since_epoch());
    while (const dirent* entry = ::readdir(dir)) {
        if (!isDraftName(entry->d_name)) continue;
        struct stat info {};
        if (::fstatat(folder.fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
        const auto changed = std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec);
        // A draft exactly at the limit stays: with now at 1000 s the cutoff is 940 s, so one
        // changed at 940 s is kept and one at 939 s is removed.
        if (changed >= cutoff) continue;
        // A draft that cannot be removed is left out of the result and does not stop the sweep.
        if (::unlinkat(folder.fd, entry->d_name, 0) == 0) removed.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return removed;
}

bool isThemeFile(const fs::path& documents, const fs::path& file) {
    // The path is judged first, without touching the disk; only a fitting one leads to opening the
    // folder.
    if (!whyNotThemePath(documents, file).empty()) return false;
    FolderHandle folder(documents);
    return folder.fd >= 0 && isRegularEntry(folder.fd, file.filename().c_str());
}

ThemeDelete deleteThemeFile(const fs::path& documents, const fs::path& file) {
    ThemeDelete result;
    // Refused is set only through here; the system call failures below, a missing file among them,
    // keep the default Failed.
    auto refuse = [&](std::string why) {
        result.status = ThemeDelete::Status::Refused;
        result.error = std::move(why);
        return result;
    };
    if (std::string why = whyNotThemePath(documents, file); !why.empty()) return refuse(std::move(why));
    // From here on only the last component is used, looked up in the opened folder, so the
    // directory part of file plays no further role.
    const std::string name = file.filename().string();

    FolderHandle folder(documents);
    if (folder.fd < 0) {
        result.error = documents.string() + ": " + std::strerror(errno);
        return result;
    }
    struct stat info {};
    if (::fstatat(folder.fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        result.error = file.string() + ": " + std::strerror(errno);
        return result;
    }
    // A link of that name is not followed, nor removed: it is not a theme.
    if (!S_ISREG(info.st_mode)) return refuse(file.string() + " is not a regular file");
    if (::unlinkat(folder.fd, name.c_str(), 0) != 0) {
        result.error = file.string() + ": " + std::strerror(errno);
        return result;
    }
    result.status = ThemeDelete::Status::Removed;
    return result;
}

}  // namespace zvp
