#include "platform/images/ImageHeader.h"

namespace zvp {

namespace {

// Byte readers that never read past the end: callers check the length first.
uint32_t be16(std::string_view b, size_t at) { return uint32_t(uint8_t(b[at])) << 8 | uint8_t(b[at + 1]); }
uint32_t be32(std::string_view b, size_t at) { return be16(b, at) << 16 | be16(b, at + 2); }
uint32_t le16(std::string_view b, size_t at) { return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8; }
uint32_t le24(std::string_view b, size_t at) { return le16(b, at) | uint32_t(uint8_t(b[at + 2])) << 16; }
uint32_t le32(std::string_view b, size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

bool startsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

HeaderResult failure(ImageProblem problem) { return {std::nullopt, imageError(problem)}; }

// Checks the declared size against the limits; a zero side is no picture.
std::optional<ImageProblem> sizeProblem(uint64_t width, uint64_t height) {
    if (width == 0 || height == 0) return ImageProblem::Corrupt;
    if (width > uint64_t(kMaxImageSide) || height > uint64_t(kMaxImageSide) || width * height > kMaxImagePixels)
        return ImageProblem::TooManyPixels;
    return std::nullopt;
}

HeaderResult accepted(ImageFormat format, uint32_t width, uint32_t height, int orientation) {
    ImageHeader header;
    header.format = format;
    header.width = int(width);
    header.height = int(height);
    header.orientation = orientation;
    return {header, {}};
}

// --- PNG: the signature, IHDR first, chunks up to IEND, at least one IDAT ---

HeaderResult readPng(std::string_view b) {
    constexpr size_t kSignature = 8;
    // The IHDR chunk: length 13, type, width, height, five bytes, CRC.
    if (b.size() < kSignature + 8 + 13 + 4) return failure(ImageProblem::Truncated);
    if (be32(b, 8) != 13 || b.substr(12, 4) != "IHDR") return failure(ImageProblem::Corrupt);
    const uint32_t width = be32(b, 16), height = be32(b, 20);
    if (auto problem = sizeProblem(width, height)) return failure(*problem);

    int orientation = 1;
    bool sawImageData = false;
    size_t at = kSignature;
    for (;;) {
        if (b.size() - at < 12) return failure(ImageProblem::Truncated);
        const uint32_t length = be32(b, at);
        if (length > 0x7FFFFFFFu) return failure(ImageProblem::Corrupt);
        const std::string_view type = b.substr(at + 4, 4);
        if (b.size() - at - 12 < length) return failure(ImageProblem::Truncated);
        const std::string_view data = b.substr(at + 8, length);
        if (type == "IDAT") sawImageData = true;
        if (type == "eXIf") orientation = exifOrientation(data);
        if (type == "IEND") break;
        at += 12 + size_t(length);
    }
    if (!sawImageData) return failure(ImageProblem::Corrupt);
    return accepted(ImageFormat::Png, width, height, orientation);
}

// --- JPEG: segments up to the first scan, every scan up to EOI ---

bool isStartOfFrame(uint8_t marker) {
    // C0..CF are frames, except C4 (Huffman tables), C8 (reserved) and CC
    // (arithmetic conditioning).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isStandalone(uint8_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

// The position of the marker that ends the entropy-coded data from `at`:
// an FF byte followed by anything but a stuffed zero or a restart marker.
std::optional<size_t> endOfScan(std::string_view b, size_t at) {
    while (at < b.size()) {
        const size_t ff = b.find('\xFF', at);
        if (ff == std::string_view::npos || ff + 1 >= b.size()) return std::nullopt;
        const uint8_t next = uint8_t(b[ff + 1]);
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
            at = ff + 2;
            continue;
        }
        return ff;
    }
    return std::nullopt;
}

// A progressive JPEG needs a dozen scans; thousands of them only make the
// decoder spin (libjpeg-turbo's own tools stop at 500).
constexpr int kMostJpegScans = 500;

HeaderResult readJpeg(std::string_view b) {
    std::optional<std::pair<uint32_t, uint32_t>> size;  // width, height of the first frame
    int orientation = 1;
    int scans = 0;
    size_t at = 2;  // after SOI
    for (;;) {
        if (at >= b.size()) return failure(ImageProblem::Truncated);
        if (uint8_t(b[at]) != 0xFF) return failure(ImageProblem::Corrupt);
        while (at < b.size() && uint8_t(b[at]) == 0xFF) ++at;  // fill bytes
        if (at >= b.size()) return failure(ImageProblem::Truncated);
        const uint8_t marker = uint8_t(b[at]);
        ++at;
        if (marker == 0xD9) break;  // EOI
        if (marker == 0xD8 || marker == 0x00) return failure(ImageProblem::Corrupt);
        if (isStandalone(marker)) continue;

        if (b.size() - at < 2) return failure(ImageProblem::Truncated);
        const uint32_t length = be16(b, at);
        if (length < 2) return failure(ImageProblem::Corrupt);
        if (b.size() - at < length) return failure(ImageProblem::Truncated);
        const std::string_view data = b.substr(at + 2, length - 2);

        if (isStartOfFrame(marker) && !size) {
            if (data.size() < 6) return failure(ImageProblem::Corrupt);
            const uint32_t height = be16(data, 1), width = be16(data, 3);
            // A height of 0 would be set later by a DNL segment: not supported.
            if (auto problem = sizeProblem(width, height)) return failure(*problem);
            size = {width, height};
        } else if (marker == 0xE1 && startsWith(data, std::string_view("Exif\0\0", 6)) && orientation == 1) {
            orientation = exifOrientation(data.substr(6));
        }
        at += length;
        if (marker == 0xDA) {  // SOS: the entropy-coded data follows
            if (!size || ++scans > kMostJpegScans) return failure(ImageProblem::Corrupt);
            const std::optional<size_t> end = endOfScan(b, at);
            if (!end) return failure(ImageProblem::Truncated);
            at = *end;
        }
    }
    if (!size || scans == 0) return failure(ImageProblem::Corrupt);
    return accepted(ImageFormat::Jpeg, size->first, size->second, orientation);
}

// --- WebP: the RIFF container, the first image chunk, an EXIF chunk ---

HeaderResult readWebp(std::string_view b) {
    if (b.size() < 12) return failure(ImageProblem::Truncated);
    const uint64_t riffEnd = 8 + uint64_t(le32(b, 4));
    if (riffEnd > b.size()) return failure(ImageProblem::Truncated);
    b = b.substr(0, size_t(riffEnd));

    std::optional<std::pair<uint32_t, uint32_t>> size;
    bool sawImage = false;
    int orientation = 1;
    size_t at = 12;
    while (at < b.size()) {
        if (b.size() - at < 8) return failure(ImageProblem::Truncated);
        const std::string_view type = b.substr(at, 4);
        const uint32_t length = le32(b, at + 4);
        if (b.size() - at - 8 < length) return failure(ImageProblem::Truncated);
        const std::string_view data = b.substr(at + 8, length);
        if (type == "VP8X" && !size) {
            if (data.size() < 10) return failure(ImageProblem::Corrupt);
            size = {le24(data, 4) + 1, le24(data, 7) + 1};
        } else if (type == "VP8 " || type == "VP8L") {
            sawImage = true;
            if (!size) {
                if (type == "VP8 ") {
                    // Frame tag (3 bytes), start code 9D 01 2A, then 14-bit sides.
                    if (data.size() < 10) return failure(ImageProblem::Truncated);
                    if (data.substr(3, 3) != "\x9D\x01\x2A") return failure(ImageProblem::Corrupt);
                    size = {le16(data, 6) & 0x3FFF, le16(data, 8) & 0x3FFF};
                } else {
                    // Signature 2F, then 14 bits of width - 1 and 14 of height - 1.
                    if (data.size() < 5) return failure(ImageProblem::Truncated);
                    if (uint8_t(data[0]) != 0x2F) return failure(ImageProblem::Corrupt);
                    const uint32_t bits = le32(data, 1);
                    size = {(bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1};
                }
            }
        } else if (type == "ANMF") {
            sawImage = true;  // an animation: its frames carry the pictures
        } else if (type == "EXIF") {
            const std::string_view tiff =
                startsWith(data, std::string_view("Exif\0\0", 6)) ? data.substr(6) : data;
            orientation = exifOrientation(tiff);
        }
        if (size)
            if (auto problem = sizeProblem(size->first, size->second)) return failure(*problem);
        at += 8 + size_t(length) + (length & 1);  // chunks are padded to an even length
    }
    if (!size || !sawImage) return failure(ImageProblem::Corrupt);
    return accepted(ImageFormat::Webp, size->first, size->second, orientation);
}

}  // namespace

ImageError imageError(ImageProblem problem) {
    switch (problem) {
        case ImageProblem::None: return {};
        case ImageProblem::Unreadable: return {problem, "The file cannot be read."};
        case ImageProblem::FileTooLarge: return {problem, "The file is larger than 64 MB."};
        case ImageProblem::NotAnImage: return {problem, "The file is not a PNG, JPEG or WebP picture."};
        case ImageProblem::TooManyPixels:
            return {problem, "The picture is too large: up to 16384 pixels a side and 100 megapixels can be used."};
        case ImageProblem::Truncated: return {problem, "The file ends before the picture does."};
        case ImageProblem::Corrupt: return {problem, "The picture in the file is damaged."};
        case ImageProblem::Unsupported:
            return {problem, "The picture is stored in a way the program cannot read (an animation, for example)."};
        case ImageProblem::OutOfMemory:
            return {problem, "The picture would take more memory to open than the program lets a picture use."};
    }
    return {problem, "The picture cannot be used."};
}

HeaderResult readImageHeader(std::string_view bytes) {
    if (startsWith(bytes, "\x89PNG\r\n\x1A\n")) return readPng(bytes);
    if (startsWith(bytes, "\xFF\xD8\xFF")) return readJpeg(bytes);
    if (bytes.size() >= 12 && startsWith(bytes, "RIFF") && bytes.substr(8, 4) == "WEBP") return readWebp(bytes);
    return failure(ImageProblem::NotAnImage);
}

int exifOrientation(std::string_view tiff) {
    if (tiff.size() < 8) return 1;
    const bool little = startsWith(tiff, "II");
    if (!little && !startsWith(tiff, "MM")) return 1;
    auto u16 = [&](size_t at) { return little ? le16(tiff, at) : be16(tiff, at); };
    auto u32 = [&](size_t at) { return little ? le32(tiff, at) : be32(tiff, at); };
    if (u16(2) != 42) return 1;
    const uint32_t ifd = u32(4);
    if (ifd > tiff.size() || tiff.size() - ifd < 2) return 1;
    const uint32_t entries = u16(ifd);
    for (uint32_t i = 0; i < entries; ++i) {
        const uint64_t entry = uint64_t(ifd) + 2 + uint64_t(i) * 12;
        if (entry + 12 > tiff.size()) return 1;
        if (u16(size_t(entry)) != 0x0112) continue;
        // Type SHORT, one value, kept in the first two bytes of the value field.
        if (u16(size_t(entry) + 2) != 3 || u32(size_t(entry) + 4) < 1) return 1;
        const uint32_t value = u16(size_t(entry) + 8);
        return value >= 1 && value <= 8 ? int(value) : 1;
    }
    return 1;
}

}  // namespace zvp
