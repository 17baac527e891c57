// The user's music: every song below a folder (defaultMusicFolder(), or one
// the user names), with titles and artists read by TagLib, sorted by title.
//
// The scan walks the folder on one worker thread: directory links are
// followed but every folder is read once (no loop through a link), names
// starting with a dot are passed over, only regular files with an audio
// extension are opened, and an unreadable or non-audio file is skipped.
// The songs found replace the list on the main loop in one step, so a tick
// never waits for the disk.
//
// Thread contract: every member runs on the main thread. The destructor stops
// a running scan and joins the worker.
#pragma once

#include "platform/foundation/LoopLink.h"
#include "platform/media/Song.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zvp {

class RunLoop;

class MusicLibrary {
public:
    MusicLibrary(RunLoop& loop, std::filesystem::path folder);
    ~MusicLibrary();
    MusicLibrary(const MusicLibrary&) = delete;
    MusicLibrary& operator=(const MusicLibrary&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

    // Starts reading the folder anew (a scan still running is stopped
    // first). onDone runs on the main loop once its songs are in place.
    void scan(std::function<void()> onDone = {});
    // Waits for the running scan and puts its songs in place now: for
    // headless runs, whose scripts must see the same library every time.
    void finishScan();

    bool scanned() const { return scanned_; }  // a scan has delivered its songs
    // Sorted by title (letters without regard to case), then artist, then path.
    const std::vector<Song>& songs() const { return songs_; }
    // Every song whose title is exactly title (case and all), in list order.
    std::vector<Song> songsTitled(const std::string& title) const;

    // Sorts songs as songs() lists them. Any thread.
    static void sortByTitle(std::vector<Song>& songs);

private:
    struct Scan;  // one worker's stop flag and result

    void stopScan();
    void deliver(std::shared_ptr<Scan> scan);  // a copy: it outlives running_

    std::filesystem::path folder_;
    std::vector<Song> songs_;
    bool scanned_ = false;

    std::shared_ptr<Scan> running_;  // the latest scan; its worker is worker_
    std::thread worker_;
    LoopLink link_;
};

}  // namespace zvp
