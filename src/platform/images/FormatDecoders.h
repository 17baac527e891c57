// The decoders behind decodeImage(), one per format, each straight over its
// library (libjpeg-turbo, libpng, libwebp). Each is given a file whose
// header readImageHeader() accepted and a plan, and returns the picture as
// stored (before the orientation is applied) at the plan's size, or why not.
// A decoder checks its working memory against the plan's budget before it
// allocates, takes a library's warning of damaged data as a refusal, and
// turns a library's allocation failure into ImageProblem::OutOfMemory.
// std::bad_alloc from the program's own buffers reaches the caller.
//
// Pure functions; any thread.
#pragma once

#include "platform/images/ImageDecoder.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace zvp {

struct DecodePlan {
    PixelSize size;           // the picture to return, as stored
    size_t budgetBytes = 0;   // what the decoder and the returned picture may take together
};

ImageResult decodeJpeg(std::string_view bytes, const ImageHeader& header, const DecodePlan& plan);
ImageResult decodePng(std::string_view bytes, const ImageHeader& header, const DecodePlan& plan);
ImageResult decodeWebp(std::string_view bytes, const ImageHeader& header, const DecodePlan& plan);

// The sentence for a library or the program running out of memory.
inline constexpr const char* kNotEnoughMemory = "There is not enough memory to open the picture.";

// The error value for problem, with message instead of the usual sentence
// when it is not empty.
ImageResult decodeFailure(ImageProblem problem, std::string message = {});

// The bytes of a width x height RGBA picture; 0 when it cannot be counted.
size_t rgbaBytes(uint64_t width, uint64_t height);

}  // namespace zvp
