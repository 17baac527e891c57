// The user's music: every song below a folder (defaultMusicFolder(), or one
// the user names), with titles and artists read by TagLib, sorted by title.
//
// The scan walks the folder on a thread of its own: directory links are
// followed but every folder is read once (no loop through a link), names
// starting with a dot are passed over, only regular files with an audio
// extension are opened, and an unreadable or non-audio file is skipped.
// The songs found reach the main loop as they come, at most every
// kDeliveryIntervalSeconds, so a list can show what is found so far while a
// slow file is still being read, and no tick waits for the disk.
//
// The main thread never waits for a scan (a headless run's finishScan()
// aside). A scan that a new one replaces, or that still runs when the
// library goes, is abandoned: it stops at its next file, delivers nothing
// and ends by itself, touching only what it owns, so quitting never waits
// for a file that takes long to read.
//
// Thread contract: every member runs on the main thread.
#pragma once

#include "platform/foundation/Throttle.h"
#include "platform/media/Song.h"
#include "platform/media/TagReader.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zvp {

class RunLoop;

class MusicLibrary {
public:
    static constexpr double kDeliveryIntervalSeconds = 0.25;

    // Makes the reader of one scan, on the scan's thread. None: TagLib's
    // (TagReader), loaded for the scan and let go at its end.
    using Readers = std::function<std::unique_ptr<SongReader>()>;

    MusicLibrary(RunLoop& loop, std::filesystem::path folder, Readers readers = {});
    ~MusicLibrary();  // abandons a running scan
    MusicLibrary(const MusicLibrary&) = delete;
    MusicLibrary& operator=(const MusicLibrary&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

    // Starts reading the folder anew; a scan still running is abandoned.
    // Until the first scan has ended, songs() grows as it finds songs; a
    // later scan's songs replace the list once it has ended.
    void scan();
    // Waits for the running scan and puts its songs in place now: for
    // headless runs, whose scripts must see the same library every time.
    void finishScan();
    // Runs on the main loop whenever songs() or scanned() has changed.
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

    bool scanning() const { return running_ != nullptr; }
    bool scanned() const { return scanned_; }  // a scan has ended and its songs are in place
    // Sorted by title (letters without regard to case), then artist, then path.
    const std::vector<Song>& songs() const { return songs_; }
    // Every song whose title is exactly title (case and all), in list order.
    std::vector<Song> songsTitled(const std::string& title) const;

    // Sorts songs as songs() lists them. Any thread.
    static void sortByTitle(std::vector<Song>& songs);

private:
    struct Scan;  // one scan's walk, its stop flag and what it found, shared with its thread

    void abandonScan();
    void deliver();  // puts in place what the running scan has found

    std::filesystem::path folder_;
    Readers readers_;
    std::vector<Song> songs_;
    std::vector<Song> rescanned_;  // a later scan's songs so far, until it ends
    bool scanned_ = false;
    std::function<void()> changed_;

    std::shared_ptr<Scan> running_;  // the latest scan, until it has delivered its end
    Throttle deliveries_;
    RunLoop& loop_;
};

}  // namespace zvp
