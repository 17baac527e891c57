// PNG through libpng, one row at a time, each averaged into the plan's
// size as it comes: the picture at full size is never held, unless the file
// is interlaced (its passes fill the rows in several sweeps), whose full
// size is counted against the budget first. Every kind of PNG comes out as
// 8-bit RGBA. A problem libpng would let pass as "benign" while it reads
// the pixels (more image data than the header's size holds) is a refusal.
#include "platform/images/FormatDecoders.h"
#include "platform/images/Resample.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include <png.h>

namespace zvp {

namespace {

// Text and colour-profile chunks are inflated into memory; libpng refuses
// any larger than this.
constexpr png_alloc_size_t kMostChunkBytes = 8 * 1024 * 1024;

struct PngJob {
    explicit PngJob(std::string_view bytes, const ImageHeader& header, const DecodePlan& plan)
        : bytes(bytes), header(header), plan(plan) {}
    ~PngJob() { png_destroy_read_struct(&png, &info, nullptr); }
    PngJob(const PngJob&) = delete;
    PngJob& operator=(const PngJob&) = delete;

    // After the header: the transforms to 8-bit RGBA and the buffers,
    // within the budget. False with `result` saying why when it cannot be decoded.
    bool prepare();
    void readRows();

    std::string_view bytes;
    size_t read = 0;  // how far libpng has read
    const ImageHeader& header;
    const DecodePlan& plan;

    png_structp png = nullptr;
    png_infop info = nullptr;
    bool ranOut = false;       // the file ended before libpng did
    bool outOfMemory = false;  // an allocation of libpng's failed
    std::vector<uint8_t> row;            // one row, or (interlaced) every row
    std::vector<png_bytep> interlacedRows;
    std::optional<RowResampler> rows;
    ImageResult result;  // the picture, or why it is refused
};

PngJob& jobOf(png_structp png) { return *static_cast<PngJob*>(png_get_io_ptr(png)); }

void readBytes(png_structp png, png_bytep out, size_t length) {
    PngJob& job = jobOf(png);
    if (job.bytes.size() - job.read < length) {
        job.ranOut = true;
        png_error(png, "the file ends early");
    }
    std::memcpy(out, job.bytes.data() + job.read, length);
    job.read += length;
}

// libpng's message may live in a buffer of its own: it is not kept.
[[noreturn]] void stopDecoding(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void ignoreWarning(png_structp, png_const_charp) {}  // about metadata: the pixels are sound

png_voidp allocate(png_structp png, png_alloc_size_t bytes) {
    void* memory = std::malloc(bytes);
    if (!memory) static_cast<PngJob*>(png_get_mem_ptr(png))->outOfMemory = true;
    return memory;
}

void release(png_structp, png_voidp memory) { std::free(memory); }

bool PngJob::prepare() {
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    if (width != png_uint_32(header.width) || height != png_uint_32(header.height)) {
        result = decodeFailure(ImageProblem::Corrupt);
        return false;
    }
    png_set_expand(png);  // palettes, gray under 8 bits and tRNS transparency
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const bool interlaced = png_set_interlace_handling(png) > 1;
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4) {
        result = decodeFailure(ImageProblem::Unsupported);
        return false;
    }

    const PixelSize want = plan.size;
    const size_t picture = rgbaBytes(uint64_t(want.width), uint64_t(want.height));
    const size_t source = interlaced ? rgbaBytes(width, height) + size_t(height) * sizeof(png_bytep) : size_t(width) * 4;
    // libpng's own: a few rows of up to 16-bit samples, the inflater and one chunk.
    const size_t library = size_t(width) * 8 * 3 + kMostChunkBytes + (1u << 20);
    const size_t sums = size_t(want.width) * 4 * sizeof(float) * 4;
    if (picture + source + library + sums > plan.budgetBytes) {
        result = decodeFailure(ImageProblem::OutOfMemory);
        return false;
    }
    row.resize(interlaced ? source - size_t(height) * sizeof(png_bytep) : source);
    if (interlaced) {
        interlacedRows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y) interlacedRows[y] = row.data() + size_t(y) * width * 4;
    }
    rows.emplace(int(width), int(height), PixelRegion{0, 0, double(width), double(height)}, want.width, want.height);
    return true;
}

void PngJob::readRows() {
    // From here on, data past what the header's size holds is damage.
    png_set_benign_errors(png, 0);
    if (!interlacedRows.empty()) {
        png_read_image(png, interlacedRows.data());
        for (int y = 0; y < header.height; ++y) rows->addRow(y, interlacedRows[size_t(y)]);
        return;
    }
    for (int y = 0; y < header.height; ++y) {
        png_read_row(png, row.data(), nullptr);
        rows->addRow(y, row.data());
    }
}

// Every libpng call of a decode, behind the jump libpng's errors take;
// false when libpng stopped it. Only libpng's frames lie between the jump
// and this one.
bool runPng(PngJob& job) {
    job.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, stopDecoding, ignoreWarning, &job, allocate,
                                       release);
    if (!job.png) return false;
    if (setjmp(png_jmpbuf(job.png))) return false;
    job.info = png_create_info_struct(job.png);
    if (!job.info) return false;
    png_set_read_fn(job.png, &job, readBytes);
    png_set_user_limits(job.png, png_uint_32(kMaxImageSide), png_uint_32(kMaxImageSide));
    png_set_chunk_malloc_max(job.png, kMostChunkBytes);
    png_read_info(job.png, job.info);
    if (!job.prepare()) return true;
    job.readRows();
    job.result.image = job.rows->take();
    return true;
}

}  // namespace

ImageResult decodePng(std::string_view bytes, const ImageHeader& header, const DecodePlan& plan) {
    PngJob job(bytes, header, plan);
    if (runPng(job)) return std::move(job.result);
    if (job.outOfMemory) return decodeFailure(ImageProblem::OutOfMemory, kNotEnoughMemory);
    return decodeFailure(job.ranOut ? ImageProblem::Truncated : ImageProblem::Corrupt);
}

}  // namespace zvp
