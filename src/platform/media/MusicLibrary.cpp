#include "platform/media/MusicLibrary.h"

#include "platform/foundation/FolderEntries.h"
#include "platform/foundation/FreeMemory.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <tuple>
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

bool songBefore(const Song& a, const Song& b) {
    if (titleBefore(a, b)) return true;
    if (titleBefore(b, a)) return false;
    return std::tie(a.artist, a.path) < std::tie(b.artist, b.path);
}

// The names in a folder, sorted so that every scan meets them in one order.
std::vector<std::string> folderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names = visibleFolderEntries(folder);
    std::sort(names.begin(), names.end());
    return names;
}

std::unique_ptr<SongReader> tagReader() {
    auto reader = std::make_unique<TagReader>();
    if (!reader->isLoaded()) consoleLog("music: cannot read song tags: " + reader->problem());
    return reader;
}

}  // namespace

// The thread's walk and what the main thread takes from it. The thread
// holds the scan alive until it ends, so nothing it touches goes with the
// library: its folder and reader are its own, and it reaches the loop only
// through `loop`, which the library clears (under the lock) when it
// abandons the scan.
struct MusicLibrary::Scan : std::enable_shared_from_this<Scan> {
    // Set before the thread starts, read-only afterwards.
    std::filesystem::path root;
    Readers readers;
    std::atomic<bool> stop{false};

    std::mutex mutex;
    std::condition_variable ended;  // finished has become true
    std::vector<Song> found;        // guarded: found since the main thread last took them
    bool finished = false;          // guarded: the walk is over
    bool deliveryPosted = false;    // guarded: a delivery waits on the loop
    RunLoop* loop = nullptr;        // guarded: where deliveries go; none once abandoned

    MusicLibrary* owner = nullptr;  // main thread only: none once abandoned

    void run() {
        // The reader (and with TagLib's, TagLib) comes at the first audio
        // file and goes at the end of the scan, with the memory it took.
        std::unique_ptr<SongReader> reader;
        size_t songs = 0;
        std::set<FileId> seenFolders;
        std::set<FileId> seenFiles;
        std::vector<std::pair<std::filesystem::path, int>> pending;
        struct stat st {};
        if (::stat(root.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            seenFolders.insert({st.st_dev, st.st_ino});
            pending.emplace_back(root, 0);
        }
        while (!pending.empty() && !stop && songs < kMaxSongs) {
            auto [folder, depth] = std::move(pending.back());
            pending.pop_back();
            for (const std::string& name : folderEntries(folder)) {
                if (stop || songs >= kMaxSongs) break;
                const std::filesystem::path path = folder / name;
                // stat follows links: a link to a folder is walked, a
                // dangling one skipped; only regular files are ever opened.
                if (::stat(path.c_str(), &st) != 0) continue;
                const FileId id{st.st_dev, st.st_ino};
                if (S_ISDIR(st.st_mode)) {
                    if (depth < kMaxDepth && seenFolders.insert(id).second) pending.emplace_back(path, depth + 1);
                } else if (S_ISREG(st.st_mode) && hasAudioExtension(path) && seenFiles.insert(id).second) {
                    if (!reader) reader = readers();
                    if (std::optional<Song> song = reader->readSong(path)) {
                        ++songs;
                        std::lock_guard lock(mutex);
                        found.push_back(std::move(*song));
                        postDelivery();
                    }
                }
            }
        }
        if (reader) {
            reader.reset();
            returnFreeMemory();
        }
        std::lock_guard lock(mutex);
        finished = true;
        postDelivery();
        ended.notify_all();
    }

    // With the lock held: asks the main thread to take what was found, once
    // until it has taken it.
    void postDelivery() {
        if (deliveryPosted || !loop) return;
        deliveryPosted = true;
        loop->post([self = shared_from_this()] {
            if (self->owner) self->owner->deliveries_.request();
        });
    }
};

MusicLibrary::MusicLibrary(RunLoop& loop, std::filesystem::path folder, Readers readers)
    : folder_(std::move(folder)),
      readers_(readers ? std::move(readers) : Readers(tagReader)),
      deliveries_(loop, kDeliveryIntervalSeconds, [this] { deliver(); }),
      loop_(loop) {}

MusicLibrary::~MusicLibrary() { abandonScan(); }

void MusicLibrary::sortByTitle(std::vector<Song>& songs) { std::sort(songs.begin(), songs.end(), songBefore); }

std::vector<Song> MusicLibrary::songsTitled(const std::string& title) const {
    std::vector<Song> matches;
    std::copy_if(songs_.begin(), songs_.end(), std::back_inserter(matches),
                 [&](const Song& song) { return song.title == title; });
    return matches;
}

void MusicLibrary::abandonScan() {
    if (!running_) return;
    running_->stop = true;
    running_->owner = nullptr;
    {
        std::lock_guard lock(running_->mutex);
        running_->loop = nullptr;
    }
    running_.reset();
    rescanned_.clear();
}

void MusicLibrary::scan() {
    abandonScan();
    auto scan = std::make_shared<Scan>();
    scan->root = folder_;
    scan->readers = readers_;
    scan->loop = &loop_;
    scan->owner = this;
    try {
        std::thread([scan] { scan->run(); }).detach();
    } catch (const std::system_error& e) {
        consoleLog(std::string("music: cannot start the library scan: ") + e.what());
        return;
    }
    running_ = std::move(scan);
}

void MusicLibrary::finishScan() {
    if (!running_) return;
    {
        std::unique_lock lock(running_->mutex);
        running_->ended.wait(lock, [this] { return running_->finished; });
    }
    deliveries_.cancel();  // a delivery put off would find nothing left
    deliver();
}

void MusicLibrary::deliver() {
    if (!running_) return;
    std::vector<Song> batch;
    bool finished = false;
    {
        std::lock_guard lock(running_->mutex);
        batch.swap(running_->found);
        finished = running_->finished;
        running_->deliveryPosted = false;
    }
    // Until a first scan has ended its songs are the list; a later one's
    // wait aside until they are whole.
    std::vector<Song>& into = scanned_ ? rescanned_ : songs_;
    sortByTitle(batch);
    const auto middle = into.insert(into.end(), std::make_move_iterator(batch.begin()),
                                    std::make_move_iterator(batch.end()));
    std::inplace_merge(into.begin(), middle, into.end(), songBefore);
    const bool listChanged = !batch.empty() && &into == &songs_;
    if (finished) {
        if (scanned_) songs_ = std::move(rescanned_);
        rescanned_.clear();
        scanned_ = true;
        running_->owner = nullptr;
        running_.reset();
    }
    if ((listChanged || finished) && changed_) changed_();
}

}  // namespace zvp
