/*
 * Collects picture files with an iterative walk: pending holds the folders still to read and found
 * the files kept. Folders and files are told apart by device and inode, so loops made by links end
 * and a picture reachable by two names is listed once. The sort comes after the walk.
 */
#include "platform/images/PictureFolder.h"

#include "platform/foundation/FolderEntries.h"
#include "platform/foundation/UserDirs.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <tuple>
#include <utility>

namespace zvp {

namespace fs = std::filesystem;

namespace {

// The starting folder is depth 0, so folders up to 16 levels below it are read.
constexpr int kMaxDepth = 16;

}  // namespace

fs::path defaultPicturesFolder() { return userDir("XDG_PICTURES_DIR", "Pictures"); }

bool hasPictureExtension(const fs::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg" || extension == ".jpe" ||
           extension == ".webp";
}

std::vector<fs::path> listPictureFiles(const fs::path& folder, const std::atomic<bool>* stop) {
    struct Found {
        int64_t modified;
        fs::path path;
    };
    std::vector<Found> found;
    std::set<std::pair<dev_t, ino_t>> seenFolders, seenFiles;
    std::vector<std::pair<fs::path, int>> pending;
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        seenFolders.insert({st.st_dev, st.st_ino});
        pending.emplace_back(folder, 0);
    }
    // The cap counts files in the order of discovery; the newest-first order is then made among
    // those found. A stop returns what was found so far, not an empty list.
    while (!pending.empty() && found.size() < kMaxListedPictures && !(stop && *stop)) {
        auto [at, depth] = std::move(pending.back());
        pending.pop_back();
        for (const std::string& name : visibleFolderEntries(at)) {
            if (found.size() >= kMaxListedPictures || (stop && *stop)) break;
            const fs::path path = at / name;
            // stat follows links; only regular files are listed.
            if (::stat(path.c_str(), &st) != 0) continue;
            if (S_ISDIR(st.st_mode)) {
                if (depth < kMaxDepth && seenFolders.insert({st.st_dev, st.st_ino}).second)
                    pending.emplace_back(path, depth + 1);
            } else if (S_ISREG(st.st_mode) && hasPictureExtension(path) && seenFiles.insert({st.st_dev, st.st_ino}).second) {
                // Seconds and nanoseconds in one number, so that files saved within the same
                // second still sort by time.
                found.push_back({int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec, path});
            }
        }
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        // a and b trade places for the time only, which gives descending times and ascending
        // paths.
        return std::tie(b.modified, a.path) < std::tie(a.modified, b.path);  // newest first, then by path
    });
    std::vector<fs::path> files;
    files.reserve(found.size());
    for (Found& f : found) files.push_back(std::move(f.path));
    return files;
}

}  // namespace zvp
