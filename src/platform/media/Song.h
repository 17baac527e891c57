// One song of the music library.
#pragma once

#include <filesystem>
#include <string>

namespace zvp {

struct Song {
    std::string title;   // the title tag, else the file name without its extension (UTF-8)
    std::string artist;  // the artist tag; empty when the file has none
    std::filesystem::path path;

    bool operator==(const Song&) const = default;
};

}  // namespace zvp
