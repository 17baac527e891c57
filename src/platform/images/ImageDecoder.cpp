/*
 * Turns picture bytes into an upright image within a fixed memory budget. readImageFile loads the
 * file and passes its text to decodeImage, which checks the header, has decodedSize choose the
 * output size, and gives one decoder a plan with that size and the memory left to it. Orientation
 * comes last, because sizes in the plan are in stored, unturned sides. Failures travel back as an
 * ImageResult carrying an error.
 */
#include "platform/images/ImageDecoder.h"

#include "platform/foundation/BoundedRead.h"
#include "platform/images/FormatDecoders.h"
#include "platform/images/Resample.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <new>

namespace zvp {

ImageResult decodeFailure(ImageProblem problem, std::string message) {
    ImageResult result;
    result.error = imageError(problem);
    if (!message.empty()) result.error.message = std::move(message);
    return result;
}

size_t rgbaBytes(uint64_t width, uint64_t height) {
    // The product may wrap around; dividing it back then gives less than height, so the result is
    // 0.
    const uint64_t bytes = width * height * 4;
    return width > 0 && bytes / width / 4 == height ? size_t(bytes) : 0;
}

PixelSize decodedSize(const ImageHeader& header, DecodeSize size) {
    const double width = header.width, height = header.height;
    // The box to cover is upright; a quarter turn swaps the stored sides.
    const bool turned = header.orientation >= 5 && header.orientation <= 8;
    const double uprightWidth = turned ? height : width, uprightHeight = turned ? width : height;
    double scale = 1;
    // The larger ratio makes both sides cover the box, and a side left at 0 has no say. Stored
    // 4000 x 3000 with orientation 6 is 3000 x 4000 upright; covering 300 x 300 takes scale 0.1
    // and returns 400 x 300, still as stored.
    if (size.coverWidth > 0 || size.coverHeight > 0)
        scale = std::min(1.0, std::max(size.coverWidth / uprightWidth, size.coverHeight / uprightHeight));
    if (size.mostPixels > 0) scale = std::min(scale, std::sqrt(double(size.mostPixels) / (width * height)));
    // A thin picture keeps at least one pixel a side: 10 scaled by 0.01 rounds to 0 and becomes 1.
    auto side = [scale](double stored) { return std::clamp(int(std::lround(stored * scale)), 1, int(stored)); };
    return {side(width), side(height)};
}

ImageResult decodeImage(std::string_view bytes, DecodeSize size) {
    if (bytes.size() > kMaxImageFileBytes) return decodeFailure(ImageProblem::FileTooLarge);
    const HeaderResult head = readImageHeader(bytes);
    if (!head.ok()) {
        ImageResult result;
        result.error = head.error;
        return result;
    }
    const ImageHeader& header = *head.header;
    try {
        DecodePlan plan;
        plan.size = decodedSize(header, size);
        // Turning the picture upright makes a second copy of it.
        const size_t picture = rgbaBytes(uint64_t(plan.size.width), uint64_t(plan.size.height));
        const size_t turning = header.orientation == 1 ? 0 : picture;
        // A 5000 x 4000 picture takes 80,000,000 bytes, which fits the 134,217,728 allowed; with
        // an orientation other than 1 it counts twice and is refused before a decoder runs.
        if (picture == 0 || picture + turning > kDecodeBudgetBytes) return decodeFailure(ImageProblem::OutOfMemory);
        plan.budgetBytes = kDecodeBudgetBytes - turning;

        ImageResult result;
        switch (header.format) {
            case ImageFormat::Jpeg: result = decodeJpeg(bytes, header, plan); break;
            case ImageFormat::Png: result = decodePng(bytes, header, plan); break;
            case ImageFormat::Webp: result = decodeWebp(bytes, header, plan); break;
        }
        if (result.ok()) result.image = applyOrientation(std::move(result.image), header.orientation);
        return result;
    } catch (const std::bad_alloc&) {
        return decodeFailure(ImageProblem::OutOfMemory, kNotEnoughMemory);
    }
}

ImageResult readImageFile(const std::filesystem::path& file, DecodeSize size) {
    FileText content;
    try {
        content = readBoundedFile(file, kMaxImageFileBytes);
    } catch (const std::bad_alloc&) {
        return decodeFailure(ImageProblem::OutOfMemory, kNotEnoughMemory);
    }
    if (content.tooLarge) return decodeFailure(ImageProblem::FileTooLarge);
    if (content.status == FileText::Status::Missing)
        return decodeFailure(ImageProblem::Unreadable, "The file is not there.");
    if (!content.ok()) {
        // The reason without the path in front ("is not a regular file").
        std::string why = content.error;
        const std::string named = file.string() + ": ";
        if (why.rfind(named, 0) == 0) why.erase(0, named.size());
        // A reason starting with "is" continues the sentence "The file is ..."; another one
        // follows a colon, with its first letter lowered.
        if (why.rfind("is ", 0) == 0) return decodeFailure(ImageProblem::Unreadable, "The file " + why + ".");
        if (!why.empty()) why[0] = char(std::tolower(static_cast<unsigned char>(why[0])));
        return decodeFailure(ImageProblem::Unreadable, "The file cannot be read: " + why + ".");
    }
    return decodeImage(content.text, size);
}

}  // namespace zvp
