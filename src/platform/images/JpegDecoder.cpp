// JPEG through libjpeg-turbo: decoded at the smallest of its scales (1/8 to
// 8/8) that is still as large as the plan, then averaged down to the plan's
// size a scanline at a time. CMYK and YCCK files come out as CMYK and are
// turned into RGB here, Adobe's inverted CMYK (an APP14 marker) included.
// A progressive or multi-scan file keeps every coefficient of the whole
// picture whatever the scale; that buffer is counted against the budget
// first (and libjpeg is held to the budget as well).
#include "platform/images/FormatDecoders.h"
#include "platform/images/Resample.h"

#include <csetjmp>
#include <cstdio>
#include <optional>
#include <vector>

#include <jpeglib.h>
// jpeglib.h first: jerror.h uses its types.
#include <jerror.h>

namespace zvp {

namespace {

// How libjpeg reports to us. An error, or a warning that the data is not
// what the file says, ends the decode with a jump back to runJpeg().
struct JpegErrors {
    jpeg_error_mgr library;  // first: libjpeg's pointer to it is one to the whole
    std::jmp_buf jump;
    int code = 0;  // the message that ended the decode
};

[[noreturn]] void stopDecoding(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    errors->code = cinfo->err->msg_code;
    std::longjmp(errors->jump, 1);
}

// Warnings come at level -1; the higher levels are trace messages. The
// warnings not counted are about metadata: a JFIF version, an Adobe
// transform code, a colour profile.
void onMessage(j_common_ptr cinfo, int level) {
    const int code = cinfo->err->msg_code;
    if (level < 0 && code != JWRN_JFIF_MAJOR && code != JWRN_ADOBE_XFORM && code != JWRN_BOGUS_ICC)
        stopDecoding(cinfo);
}

void saySomething(j_common_ptr) {}  // nothing is printed

ImageResult failureFor(int code) {
    switch (code) {
        case JWRN_JPEG_EOF:
        case JERR_INPUT_EOF: return decodeFailure(ImageProblem::Truncated);
        case JERR_OUT_OF_MEMORY: return decodeFailure(ImageProblem::OutOfMemory, kNotEnoughMemory);
        case JERR_NO_BACKING_STORE: return decodeFailure(ImageProblem::OutOfMemory);  // over max_memory_to_use
        case JERR_BAD_PRECISION:
        case JERR_CONVERSION_NOTIMPL:
        case JERR_NOT_COMPILED: return decodeFailure(ImageProblem::Unsupported);
        default: return decodeFailure(ImageProblem::Corrupt);
    }
}

uint8_t product(int a, int b) { return uint8_t((a * b + 127) / 255); }

// A row of CMYK pixels into RGBA, in place. Adobe's files store the inks
// inverted (0 is full ink); others store them as they are.
void cmykToRgba(uint8_t* row, int width, bool inverted) {
    for (int x = 0; x < width; ++x, row += 4) {
        int c = row[0], m = row[1], y = row[2], k = row[3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        row[0] = product(c, k);
        row[1] = product(m, k);
        row[2] = product(y, k);
        row[3] = 255;
    }
}

// The bytes of the coefficient buffer libjpeg keeps for a file read in
// several scans: 64 two-byte coefficients a block of every component.
size_t coefficientBytes(const jpeg_decompress_struct& cinfo) {
    size_t bytes = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& component = cinfo.comp_info[c];
        auto roundUp = [](size_t n, size_t multiple) { return (n + multiple - 1) / multiple * multiple; };
        bytes += roundUp(component.width_in_blocks, size_t(component.h_samp_factor)) *
                 roundUp(component.height_in_blocks, size_t(component.v_samp_factor)) * 64 * sizeof(JCOEF);
    }
    return bytes;
}

struct JpegJob {
    JpegJob(std::string_view bytes, const ImageHeader& header, const DecodePlan& plan)
        : bytes(bytes), header(header), plan(plan) {
        cinfo.err = jpeg_std_error(&errors.library);
        errors.library.error_exit = stopDecoding;
        errors.library.emit_message = onMessage;
        errors.library.output_message = saySomething;
    }
    // Safe whether or not the decompressor was made: its memory pointer
    // starts null.
    ~JpegJob() { jpeg_destroy_decompress(&cinfo); }
    JpegJob(const JpegJob&) = delete;
    JpegJob& operator=(const JpegJob&) = delete;

    // After the header: the colours and scale to decode with, within the
    // budget. False with `result` saying why when the file cannot be decoded so.
    bool prepare();
    void takeScanline();

    std::string_view bytes;
    const ImageHeader& header;
    const DecodePlan& plan;

    jpeg_decompress_struct cinfo{};
    JpegErrors errors;
    bool cmyk = false;
    std::vector<uint8_t> scanline;
    std::optional<RowResampler> rows;
    ImageResult result;  // the picture, or why it is refused
};

bool JpegJob::prepare() {
    if (cinfo.image_width != JDIMENSION(header.width) || cinfo.image_height != JDIMENSION(header.height)) {
        result = decodeFailure(ImageProblem::Corrupt);
        return false;
    }
    cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    if (cinfo.jpeg_color_space == JCS_UNKNOWN) {
        result = decodeFailure(ImageProblem::Unsupported);
        return false;
    }
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;

    // The smallest scale M/8 whose picture still covers the plan's.
    const PixelSize want = plan.size;
    unsigned scale = 1;
    auto scaled = [](unsigned side, unsigned m) { return (side * m + 7) / 8; };
    while (scale < 8 && (scaled(cinfo.image_width, scale) < unsigned(want.width) ||
                         scaled(cinfo.image_height, scale) < unsigned(want.height)))
        ++scale;
    cinfo.scale_num = scale;
    cinfo.scale_denom = 8;
    // Smooth chroma matters only at full size: the picture is averaged down after.
    if (scale < 8) cinfo.do_fancy_upsampling = FALSE;
    jpeg_calc_output_dimensions(&cinfo);

    const size_t picture = rgbaBytes(uint64_t(want.width), uint64_t(want.height));
    const size_t lines = size_t(cinfo.output_width) * 4 + size_t(want.width) * 4 * sizeof(float) * 4;
    const size_t library = size_t(cinfo.image_width) * size_t(cinfo.num_components) * 64 + (1u << 20);
    const size_t coefficients = jpeg_has_multiple_scans(&cinfo) ? coefficientBytes(cinfo) : 0;
    const size_t need = picture + lines + library + coefficients;
    if (need > plan.budgetBytes) {
        result = decodeFailure(ImageProblem::OutOfMemory);
        return false;
    }
    cinfo.mem->max_memory_to_use = long(plan.budgetBytes - picture - lines);

    scanline.resize(size_t(cinfo.output_width) * 4);
    // The whole picture in the scaled decoder's pixels: its last column and
    // row may be only partly the picture's.
    const PixelRegion whole{0, 0, header.width * scale / 8.0, header.height * scale / 8.0};
    rows.emplace(int(cinfo.output_width), int(cinfo.output_height), whole, want.width, want.height);
    return true;
}

void JpegJob::takeScanline() {
    const int y = int(cinfo.output_scanline);
    JSAMPROW row = scanline.data();
    jpeg_read_scanlines(&cinfo, &row, 1);
    if (!rows->needsRow(y)) return;
    if (cmyk) cmykToRgba(scanline.data(), int(cinfo.output_width), cinfo.saw_Adobe_marker);
    rows->addRow(y, scanline.data());
}

// Every libjpeg call of a decode, behind the jump libjpeg's errors take;
// false when libjpeg stopped it. Only libjpeg's frames lie between the jump
// and this one.
bool runJpeg(JpegJob& job) {
    if (setjmp(job.errors.jump)) return false;
    jpeg_create_decompress(&job.cinfo);
    jpeg_mem_src(&job.cinfo, reinterpret_cast<const unsigned char*>(job.bytes.data()),
                 static_cast<unsigned long>(job.bytes.size()));
    jpeg_read_header(&job.cinfo, TRUE);
    if (!job.prepare()) return true;
    jpeg_start_decompress(&job.cinfo);
    while (job.cinfo.output_scanline < job.cinfo.output_height) job.takeScanline();
    jpeg_finish_decompress(&job.cinfo);
    job.result.image = job.rows->take();
    return true;
}

}  // namespace

ImageResult decodeJpeg(std::string_view bytes, const ImageHeader& header, const DecodePlan& plan) {
    JpegJob job(bytes, header, plan);
    if (!runJpeg(job)) return failureFor(job.errors.code);
    return std::move(job.result);
}

}  // namespace zvp
