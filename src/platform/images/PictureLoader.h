// The photo picker's disk work, off the main thread: the listing of the
// pictures folder, thumbnails of the pictures in view, and the picture
// chosen for the editing step, all read through the guarded import, each
// decoded no larger than it is shown.
//
// One worker does it all, one picture at a time, so memory stays bounded
// whatever the folder holds: the picture being decoded, and at most
// kThumbnailsKept thumbnails (the ones used longest ago go first). Running
// out of memory fails the one picture (or listing), never the program. The
// picture to edit comes first, then the listing, then the thumbnails in the
// order last wished for; a wish replaces the earlier ones, so thumbnails of
// cells scrolled away are not made.
//
// Inline mode does the same work at once on the calling thread (headless
// runs, whose scripts must see the same screen every time).
//
// Thread contract: every member runs on the main thread; results arrive
// there through the run loop. The destructor stops the worker and joins it.
#pragma once

#include "platform/foundation/LoopLink.h"
#include "platform/images/ImageDecoder.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace zvp {

class RunLoop;

class PictureLoader {
public:
    enum class Mode { Background, Inline };

    static constexpr int kThumbnailPixels = 138;  // two pixels a point of a grid cell
    static constexpr size_t kThumbnailsKept = 96;

    PictureLoader(RunLoop& loop, Mode mode);
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    // Lists folder (listPictureFiles); done runs on the main loop.
    void listFolder(std::filesystem::path folder, std::function<void(std::vector<std::filesystem::path>)> done);

    // The files whose thumbnails are wanted now, most wanted first. Files
    // with a thumbnail, or whose picture cannot be used, are passed over.
    void wantThumbnails(const std::vector<std::filesystem::path>& files);
    // The thumbnail of file once it is made (square, the middle of the
    // picture); null before, or when the file cannot be used.
    std::shared_ptr<const Pixmap> thumbnail(const std::filesystem::path& file);
    bool thumbnailFailed(const std::filesystem::path& file) const;
    // Runs on the main loop each time a thumbnail arrives.
    void setThumbnailHandler(std::function<void()> arrived) { thumbnailArrived_ = std::move(arrived); }

    // Reads file for the editing step: upright, decoded at size. done runs
    // on the main loop (in Inline mode before this returns); a later call,
    // or clear(), replaces one still waiting.
    void loadForEditing(std::filesystem::path file, DecodeSize size, std::function<void(ImageResult)> done);

    // Drops the thumbnails and the work not yet done (the picker went away).
    void clear();

private:
    // Tells the worker there is work (starting it the first time).
    void startWork();
    void run();
    void storeThumbnail(const std::filesystem::path& file, std::shared_ptr<const Pixmap> thumbnail);

    const Mode mode_;
    LoopLink link_;

    // Main thread only
    struct Thumbnail {
        std::shared_ptr<const Pixmap> pixels;  // null when failed
        bool failed = false;
        std::list<std::filesystem::path>::iterator use;  // place in recent_
    };
    std::map<std::filesystem::path, Thumbnail> thumbnails_;
    std::list<std::filesystem::path> recent_;  // most recently used first
    std::function<void()> thumbnailArrived_;
    uint64_t generation_ = 0;                  // results of an older generation are dropped

    // Shared with the worker, under mutex_ (stopListing_ is read without it)
    std::atomic<bool> stopListing_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    struct Editing {
        std::filesystem::path file;
        DecodeSize size;
        std::function<void(ImageResult)> done;
    };
    std::optional<Editing> editing_;
    std::optional<std::pair<std::filesystem::path, std::function<void(std::vector<std::filesystem::path>)>>>
        listing_;
    std::deque<std::filesystem::path> wanted_;
    std::optional<std::filesystem::path> decoding_;  // the thumbnail being made
    uint64_t workGeneration_ = 0;                    // generation_ as the worker last saw it

    std::thread worker_;
};

// The thumbnail of a picture: its middle square, scaled to side x side.
Pixmap makeThumbnail(const Pixmap& picture, int side);

// The thumbnail of a picture file (makeThumbnail of it decoded just large
// enough), or null when the file's picture cannot be used.
std::shared_ptr<const Pixmap> thumbnailOfFile(const std::filesystem::path& file, int side);

}  // namespace zvp
