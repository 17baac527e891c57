// JPEG files made with libjpeg for the tests and the benchmarks, a row at a
// time, so that one of 100 megapixels needs no picture of that size.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace zvp::test {

enum class JpegColours { YCbCr, AdobeCmyk, AdobeYcck, PlainCmyk };

struct JpegOptions {
    JpegColours colours = JpegColours::YCbCr;
    bool progressive = false;
    int quality = 90;
};

// A width x height JPEG whose row y samples(y, row) fills: three bytes a
// pixel (RGB), or four (C, M, Y, K as stored: Adobe's inverted) for the CMYK
// kinds. libjpeg writes Adobe's marker for CMYK and YCCK unless PlainCmyk.
inline std::string writeJpeg(int width, int height, JpegOptions options,
                             const std::function<void(int y, uint8_t* row)>& samples) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    const bool cmyk = options.colours != JpegColours::YCbCr;
    cinfo.input_components = cmyk ? 4 : 3;
    cinfo.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    if (options.colours == JpegColours::AdobeYcck) jpeg_set_colorspace(&cinfo, JCS_YCCK);
    if (options.colours == JpegColours::PlainCmyk) cinfo.write_Adobe_marker = FALSE;
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    if (options.progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(width) * size_t(cinfo.input_components));
    while (cinfo.next_scanline < cinfo.image_height) {
        samples(int(cinfo.next_scanline), row.data());
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&cinfo, &line, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

}  // namespace zvp::test
