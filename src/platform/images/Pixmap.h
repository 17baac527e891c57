// Pictures as the program holds them: pixels it decoded or made, and where an
// image view's picture comes from (a named resource, a file, or pixels).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zvp {

// Pixels made by the program: row-major RGBA, 8 bits a channel, straight alpha.
struct Pixmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

struct ImageSource {
    enum class Kind { None, Resource, File, Pixels };
    Kind kind = Kind::None;
    std::string name;                        // resource name or file path
    std::shared_ptr<const Pixmap> pixels;    // for Kind::Pixels

    static ImageSource resource(std::string name) { return {Kind::Resource, std::move(name), nullptr}; }
    static ImageSource file(std::string path) { return {Kind::File, std::move(path), nullptr}; }
    static ImageSource fromPixels(std::shared_ptr<const Pixmap> p) { return {Kind::Pixels, {}, std::move(p)}; }
    bool operator==(const ImageSource&) const = default;
};

}  // namespace zvp
