// Song files for the music library of a test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace zvp::testing {

// A short silent WAV file; without a title tag its title is its file name.
inline void writeSong(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    const uint32_t rate = 8000, samples = 800, dataBytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    const std::string silence(dataBytes, '\0');
    out.write(silence.data(), dataBytes);
}

}  // namespace zvp::testing
