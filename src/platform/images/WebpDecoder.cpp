// WebP through libwebp, scaled by the decoder itself to the plan's size and
// written straight into the result. A lossy picture is decoded a band of
// rows at a time; a lossless one (and a lossy one's transparency) is first
// decoded whole inside libwebp, so that memory is counted against the
// budget before libwebp is called. Animations are not read.
#include "platform/images/FormatDecoders.h"

#include <webp/decode.h>

namespace zvp {

namespace {

ImageResult failureFor(VP8StatusCode status) {
    switch (status) {
        case VP8_STATUS_NOT_ENOUGH_DATA: return decodeFailure(ImageProblem::Truncated);
        case VP8_STATUS_OUT_OF_MEMORY: return decodeFailure(ImageProblem::OutOfMemory, kNotEnoughMemory);
        case VP8_STATUS_UNSUPPORTED_FEATURE: return decodeFailure(ImageProblem::Unsupported);
        default: return decodeFailure(ImageProblem::Corrupt);
    }
}

// What libwebp holds besides the result: the whole picture as 32-bit pixels
// for lossless data (format 2, or 0 when the file mixes or does not say),
// a byte a pixel for a lossy picture's transparency, and rows of macroblocks.
size_t workingBytes(const WebPBitstreamFeatures& features) {
    const size_t pixels = size_t(features.width) * size_t(features.height);
    const size_t blocks = size_t(features.width) * 16 * 8 + (1u << 20);
    if (features.format != 1) return pixels * 4 + blocks;
    return (features.has_alpha ? pixels : 0) + blocks;
}

}  // namespace

ImageResult decodeWebp(std::string_view bytes, const ImageHeader& header, const DecodePlan& plan) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return decodeFailure(ImageProblem::Unsupported);
    const VP8StatusCode read = WebPGetFeatures(data, bytes.size(), &config.input);
    if (read != VP8_STATUS_OK) return failureFor(read);
    if (config.input.has_animation) return decodeFailure(ImageProblem::Unsupported);
    if (config.input.width != header.width || config.input.height != header.height)
        return decodeFailure(ImageProblem::Corrupt);

    const PixelSize want = plan.size;
    const size_t picture = rgbaBytes(uint64_t(want.width), uint64_t(want.height));
    if (picture + workingBytes(config.input) > plan.budgetBytes) return decodeFailure(ImageProblem::OutOfMemory);

    ImageResult result;
    Pixmap& image = result.image;
    image.width = want.width;
    image.height = want.height;
    image.rgba.assign(picture, 0);
    config.output.colorspace = MODE_RGBA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = image.rgba.data();
    config.output.u.RGBA.stride = want.width * 4;
    config.output.u.RGBA.size = picture;
    if (want.width != header.width || want.height != header.height) {
        config.options.use_scaling = 1;
        config.options.scaled_width = want.width;
        config.options.scaled_height = want.height;
    }
    const VP8StatusCode decoded = WebPDecode(data, bytes.size(), &config);
    WebPFreeDecBuffer(&config.output);
    if (decoded != VP8_STATUS_OK) return failureFor(decoded);
    return result;
}

}  // namespace zvp
