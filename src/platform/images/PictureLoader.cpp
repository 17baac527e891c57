/*
 * Reads pictures, folder listings and thumbnails either on the spot or on one worker thread that
 * hands results back as tasks on the run loop. Requests are left in slots guarded by mutex_; the
 * worker takes one at a time and does the disk work with the mutex released. Each job carries the
 * generation it was taken under, and its task drops the result if clear() has raised generation_
 * since. Finished thumbnails sit in a map tied to a recency list, both touched only on the main
 * thread and so without a lock.
 */
#include "platform/images/PictureLoader.h"

#include "platform/foundation/Log.h"
#include "platform/images/PictureFolder.h"
#include "platform/images/Resample.h"

#include <algorithm>
#include <new>
#include <system_error>

namespace zvp {

namespace fs = std::filesystem;

Pixmap makeThumbnail(const Pixmap& picture, int side) {
    // A 400x300 picture gives a square of 300 starting at x = 50, y = 0; an odd difference gives a
    // half-pixel offset, which the double coordinates keep.
    const int square = std::min(picture.width, picture.height);
    return resampleRegion(picture, {(picture.width - square) / 2.0, (picture.height - square) / 2.0, double(square),
                                    double(square)},
                          side, side);
}

std::shared_ptr<const Pixmap> thumbnailOfFile(const fs::path& file, int side) {
    try {
        const ImageResult read = readImageFile(file, DecodeSize::covering(side, side));
        if (!read.ok()) return nullptr;
        return std::make_shared<const Pixmap>(makeThumbnail(read.image, side));
    } catch (const std::bad_alloc&) {
        // Caught here so that the file is stored as failed. Left to run()'s handler, the exception
        // would skip decoding_.reset().
        consoleLog("pictures: not enough memory for the thumbnail of " + file.string());
        return nullptr;
    }
}

PictureLoader::PictureLoader(RunLoop& loop, Mode mode) : mode_(mode), link_(loop) {}

PictureLoader::~PictureLoader() {
    // Set before the join so that a listing under way can end early; a decode under way is waited
    // for.
    stopListing_ = true;
    {
        std::lock_guard lock(mutex_);
        // Changed under the mutex, or the worker could test its wait condition just before the
        // change and then sleep through the notify.
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void PictureLoader::listFolder(fs::path folder, std::function<void(std::vector<fs::path>)> done) {
    if (mode_ == Mode::Inline) {
        done(listPictureFiles(folder));
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // Replaces a listing still waiting, whose callback then never runs.
        listing_.emplace(std::move(folder), std::move(done));
        workGeneration_ = generation_;
    }
    startWork();
}

void PictureLoader::wantThumbnails(const std::vector<fs::path>& files) {
    std::vector<fs::path> missing;
    // A failed file has an entry too, so it is not tried again until that entry is evicted or
    // cleared.
    for (const fs::path& file : files)
        if (!thumbnails_.count(file)) missing.push_back(file);
    if (mode_ == Mode::Inline) {
        for (const fs::path& file : missing) storeThumbnail(file, thumbnailOfFile(file, kThumbnailPixels));
        return;
    }
    bool any = false;
    {
        std::lock_guard lock(mutex_);
        wanted_.clear();
        for (fs::path& file : missing)
            if (file != decoding_) wanted_.push_back(std::move(file));
        any = !wanted_.empty();
        workGeneration_ = generation_;
    }
    if (any) startWork();
}

std::shared_ptr<const Pixmap> PictureLoader::thumbnail(const fs::path& file) {
    auto it = thumbnails_.find(file);
    if (it == thumbnails_.end()) return nullptr;
    // splice moves the list node without invalidating iterators, so the stored use stays valid.
    recent_.splice(recent_.begin(), recent_, it->second.use);
    return it->second.pixels;
}

bool PictureLoader::thumbnailFailed(const fs::path& file) const {
    auto it = thumbnails_.find(file);
    return it != thumbnails_.end() && it->second.failed;
}

void PictureLoader::storeThumbnail(const fs::path& file, std::shared_ptr<const Pixmap> pixels) {
    auto it = thumbnails_.find(file);
    // A file stored twice must lose its old list node first, or recent_ would name it twice and
    // eviction would go wrong.
    if (it != thumbnails_.end()) recent_.erase(it->second.use);
    recent_.push_front(file);
    const bool failed = pixels == nullptr;
    thumbnails_[file] = {std::move(pixels), failed, recent_.begin()};
    while (thumbnails_.size() > kThumbnailsKept) {
        thumbnails_.erase(recent_.back());
        recent_.pop_back();
    }
    // Inline callers find the thumbnails in place when wantThumbnails() returns, so they get no
    // call.
    if (thumbnailArrived_ && mode_ == Mode::Background) thumbnailArrived_();
}

void PictureLoader::loadForEditing(fs::path file, DecodeSize size, std::function<void(ImageResult)> done) {
    if (mode_ == Mode::Inline) {
        done(readImageFile(file, size));
        return;
    }
    {
        std::lock_guard lock(mutex_);
        editing_ = Editing{std::move(file), size, std::move(done)};
        workGeneration_ = generation_;
    }
    startWork();
}

void PictureLoader::clear() {
    ++generation_;
    thumbnails_.clear();
    recent_.clear();
    std::lock_guard lock(mutex_);
    editing_.reset();
    listing_.reset();
    wanted_.clear();
    workGeneration_ = generation_;
}

void PictureLoader::startWork() {
    // The thread starts with the first work. If that fails, the request stays in its slot and the
    // next call tries again.
    if (!worker_.joinable()) {
        try {
            worker_ = std::thread([this] { run(); });
        } catch (const std::system_error& e) {
            consoleLog(std::string("pictures: cannot start the picture loader: ") + e.what());
            return;
        }
    }
    wake_.notify_one();
}

void PictureLoader::run() {
    for (;;) {
        std::unique_lock lock(mutex_);
        // The condition looks at the slots themselves, so a notify sent while the worker is busy
        // or not yet waiting loses no work.
        wake_.wait(lock, [this] { return stopping_ || editing_ || listing_ || !wanted_.empty(); });
        if (stopping_) return;
        // Read under the same lock that takes the job, so the two belong together.
        const uint64_t generation = workGeneration_;
        // A failed allocation ends the one piece of work, not the worker:
        // the rest of the folder may still fit.
        try {
            if (editing_) {
                Editing job = std::move(*editing_);
                editing_.reset();
                lock.unlock();
                // Results go back in shared pointers: the loop's tasks are copied.
                auto picture = std::make_shared<ImageResult>(readImageFile(job.file, job.size));
                link_.post([this, generation, done = std::move(job.done), picture] {
                    if (generation == generation_) done(std::move(*picture));
                });
            } else if (listing_) {
                auto [folder, done] = std::move(*listing_);
                listing_.reset();
                lock.unlock();
                auto files = std::make_shared<std::vector<fs::path>>(listPictureFiles(folder, &stopListing_));
                link_.post([this, generation, done = std::move(done), files] {
                    if (generation == generation_) done(std::move(*files));
                });
            } else {
                fs::path file = std::move(wanted_.front());
                wanted_.pop_front();
                decoding_ = file;
                lock.unlock();
                std::shared_ptr<const Pixmap> pixels = thumbnailOfFile(file, kThumbnailPixels);
                lock.lock();
                decoding_.reset();
                lock.unlock();
                link_.post([this, generation, file, pixels] {
                    if (generation == generation_) storeThumbnail(file, pixels);
                });
            }
        } catch (const std::bad_alloc&) {
            consoleLog("pictures: out of memory; one piece of the photo picker's work is dropped");
        }
    }
}

}  // namespace zvp
