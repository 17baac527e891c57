// The photo picker's costs, on photo-like JPEGs made here (3000 x 2000,
// quality 90, detail and grain as a camera's, about 2 MB each):
//   - the time to make one thumbnail (median of many);
//   - the time to read one picture for the move-and-scale step and to make
//     one theme straight from the file;
//   - the picker's memory over a folder of --photos copies: the growth of
//     this process's resident memory, sampled after every page of
//     thumbnails while the grid is scrolled through all of them, at its
//     peak and once the picker has let its pictures go (the heap trimmed,
//     as the program does).
// Prints one "name value unit" line per figure.
//
//   zvp_bench_pictures [--photos N] [--folder DIR] [--keep]
// --keep leaves the photos in the folder (bench/memory.sh shows them to the
// program's own picker next).
#include "platform/foundation/Clock.h"
#include "platform/foundation/FreeMemory.h"
#include "platform/foundation/RunLoop.h"
#include "platform/images/ImageDecoder.h"
#include "platform/images/PictureLoader.h"
#include "platform/images/ThemeImage.h"
#include "platform/ui/PhotoEditorView.h"
#include "unit/images/JpegWriter.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>


using namespace zvp;
namespace fs = std::filesystem;

namespace {

constexpr int kPhotoWidth = 3000, kPhotoHeight = 2000;

// Smooth light and shade, edges and a grain of noise, so that the file
// holds as much as a camera's does.
std::string photoLikeJpeg() {
    uint32_t noise = 2463534242u;
    return test::writeJpeg(kPhotoWidth, kPhotoHeight, {}, [&](int row, uint8_t* samples) {
        const double y = row;
        for (int x = 0; x < kPhotoWidth; ++x) {
            noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
            const double grain = double(noise % 41) - 20;
            const double light = 110 + 60 * std::sin(x / 310.0) * std::cos(y / 270.0);
            const double edge = (int(x / 97.0 + std::sin(y / 53.0) * 3) % 7 == 0) ? 50 : 0;
            const double detail = 25 * std::sin(x / 3.1 + y / 5.3) * std::sin(y / 2.7);
            for (int c = 0; c < 3; ++c)
                samples[size_t(x) * 3 + size_t(c)] = uint8_t(std::clamp(light + edge + detail + grain + c * 20 - 20, 0.0, 255.0));
        }
    });
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

template <typename Work>
double medianMilliseconds(int runs, Work work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    shareOneHeap();
    int photos = 1000;
    fs::path folder;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--photos" && i + 1 < argc) photos = std::max(1, std::atoi(argv[++i]));
        if (arg == "--folder" && i + 1 < argc) folder = argv[++i];
        if (arg == "--keep") keep = true;
    }
    if (folder.empty()) {
        char pattern[] = "/tmp/zvp-bench-pictures-XXXXXX";
        folder = ::mkdtemp(pattern);
    }
    fs::create_directories(folder);

    const std::string photo = photoLikeJpeg();
    std::printf("photo-bytes %.2f MB\n", double(photo.size()) / (1024.0 * 1024.0));
    const fs::path one = folder / "photo-0000.jpg";
    std::ofstream(one, std::ios::binary) << photo;

    std::printf("thumbnail %.2f ms\n", medianMilliseconds(31, [&] {
                    if (!thumbnailOfFile(one, PictureLoader::kThumbnailPixels)) std::exit(1);
                }));
    std::printf("picture-to-edit %.2f ms\n", medianMilliseconds(11, [&] {
                    if (!readImageFile(one, PhotoEditorView::pictureSize()).ok()) std::exit(1);
                }));
    std::printf("theme-import %.2f ms\n", medianMilliseconds(11, [&] {
                    if (!makeThemeImage(photo).ok()) std::exit(1);
                }));

    for (int i = 1; i < photos; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "photo-%04d.jpg", i);
        std::ofstream(folder / name, std::ios::binary) << photo;
    }

    // The grid shows 24 cells and wants the next row as well: 28 at a time,
    // page after page, as a scroll through the whole folder asks for them.
    RealClock clock;
    RunLoop loop(clock);
    returnFreeMemory();
    const double before = residentMegabytes();
    double peak = before;
    {
        PictureLoader loader(loop, PictureLoader::Mode::Background);
        size_t arrived = 0;
        loader.setThumbnailHandler([&] { ++arrived; });
        std::vector<fs::path> files;
        loader.listFolder(folder, [&](std::vector<fs::path> listed) { files = std::move(listed); });
        while (files.empty()) {
            loop.runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        constexpr size_t kPage = 28;
        for (size_t first = 0; first < files.size(); first += kPage) {
            const std::vector<fs::path> page(files.begin() + long(first),
                                             files.begin() + long(std::min(files.size(), first + kPage)));
            const size_t wanted = arrived + page.size();
            loader.wantThumbnails(page);
            while (arrived < wanted) {
                loop.runPending();
                peak = std::max(peak, residentMegabytes());
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        loader.clear();
    }
    returnFreeMemory();
    const double after = residentMegabytes();
    std::printf("picker-photos %d\n", photos);
    std::printf("picker-peak-growth %.1f MB\n", peak - before);
    std::printf("picker-after-growth %.1f MB\n", after - before);
    if (!keep) fs::remove_all(folder);
    return 0;
}
