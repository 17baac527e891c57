#include "platform/media/MusicLibrary.h"

#include "platform/foundation/FolderEntries.h"
#include "platform/foundation/FreeMemory.h"
#include "platform/foundation/Log.h"
#include "platform/media/TagReader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <tuple>
#include <set>
#include <system_error>
#include <utility>

namespace zvp {

namespace {

constexpr int kMaxDepth = 64;
constexpr size_t kMaxSongs = 200'000;  // bounds memory on a vast or odd folder

using FileId = std::pair<dev_t, ino_t>;

std::string folded(const std::string& text) {
    std::string out = text;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The sort key: title without regard to case, then the exact title.
bool titleBefore(const Song& a, const Song& b) {
    const std::string fa = folded(a.title);
    const std::string fb = folded(b.title);
    if (fa != fb) return fa < fb;
    return a.title < b.title;
}

// The names in a folder, sorted so that every scan meets them in one order.
std::vector<std::string> folderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names = visibleFolderEntries(folder);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

struct MusicLibrary::Scan {
    std::atomic<bool> stop{false};
    std::function<void()> onDone;  // main thread only

    std::mutex mutex;
    std::optional<std::vector<Song>> result;  // guarded; set once by the worker, taken by deliver()

    void run(const std::filesystem::path& root) {
        std::vector<Song> songs;
        // TagLib is loaded at the first audio file and let go at the end of
        // the scan, with the memory the reading took.
        std::optional<TagReader> tags;
        std::set<FileId> seenFolders;
        std::set<FileId> seenFiles;
        std::vector<std::pair<std::filesystem::path, int>> pending;
        struct stat st {};
        if (::stat(root.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            seenFolders.insert({st.st_dev, st.st_ino});
            pending.emplace_back(root, 0);
        }
        while (!pending.empty() && !stop && songs.size() < kMaxSongs) {
            auto [folder, depth] = std::move(pending.back());
            pending.pop_back();
            for (const std::string& name : folderEntries(folder)) {
                if (stop || songs.size() >= kMaxSongs) break;
                const std::filesystem::path path = folder / name;
                // stat follows links: a link to a folder is walked, a
                // dangling one skipped; only regular files are ever opened.
                if (::stat(path.c_str(), &st) != 0) continue;
                const FileId id{st.st_dev, st.st_ino};
                if (S_ISDIR(st.st_mode)) {
                    if (depth < kMaxDepth && seenFolders.insert(id).second) pending.emplace_back(path, depth + 1);
                } else if (S_ISREG(st.st_mode) && hasAudioExtension(path) && seenFiles.insert(id).second) {
                    if (!tags) {
                        tags.emplace();
                        if (!tags->isLoaded()) consoleLog("music: cannot read song tags: " + tags->problem());
                    }
                    if (std::optional<Song> song = tags->readSong(path)) songs.push_back(std::move(*song));
                }
            }
        }
        if (tags) {
            tags.reset();
            returnFreeMemory();
        }
        MusicLibrary::sortByTitle(songs);
        std::lock_guard lock(mutex);
        result = std::move(songs);
    }
};

MusicLibrary::MusicLibrary(RunLoop& loop, std::filesystem::path folder) : folder_(std::move(folder)), link_(loop) {}

MusicLibrary::~MusicLibrary() { stopScan(); }

void MusicLibrary::sortByTitle(std::vector<Song>& songs) {
    std::sort(songs.begin(), songs.end(), [](const Song& a, const Song& b) {
        if (titleBefore(a, b)) return true;
        if (titleBefore(b, a)) return false;
        return std::tie(a.artist, a.path) < std::tie(b.artist, b.path);
    });
}

std::vector<Song> MusicLibrary::songsTitled(const std::string& title) const {
    std::vector<Song> matches;
    std::copy_if(songs_.begin(), songs_.end(), std::back_inserter(matches),
                 [&](const Song& song) { return song.title == title; });
    return matches;
}

void MusicLibrary::stopScan() {
    if (running_) running_->stop = true;
    if (worker_.joinable()) worker_.join();
}

void MusicLibrary::scan(std::function<void()> onDone) {
    stopScan();
    auto scan = std::make_shared<Scan>();
    scan->onDone = std::move(onDone);
    running_ = scan;
    try {
        worker_ = std::thread([this, scan] {
            scan->run(folder_);
            link_.post([this, scan] { deliver(scan); });
        });
    } catch (const std::system_error& e) {
        consoleLog(std::string("music: cannot start the library scan: ") + e.what());
        running_.reset();
    }
}

void MusicLibrary::finishScan() {
    if (worker_.joinable()) worker_.join();
    if (running_) deliver(running_);
}

void MusicLibrary::deliver(std::shared_ptr<Scan> scan) {
    // A scan replaced by a newer one delivers nothing.
    if (scan != running_) return;
    std::optional<std::vector<Song>> result;
    {
        std::lock_guard lock(scan->mutex);
        result.swap(scan->result);
    }
    if (!result) return;  // already delivered, or stopped before the end
    songs_ = std::move(*result);
    scanned_ = true;
    running_.reset();
    if (scan->onDone) scan->onDone();
}

}  // namespace zvp
