// Encoders for the generated sounds: 16-bit PCM WAV and LAME MP3.
//
// MP3 and loops: an MP3 encoder adds a delay at the start and padding at the
// end, and codes the edges of the sound against that silence. So that an
// alarm loops without a gap or a click, the encoder is fed one frame of the
// sound's end before its start and one frame of its start after its end,
// i.e. it sees the loop as if it had been playing round. The LAME tag then
// records the larger delay and padding, and a gapless decoder (mpg123, hence
// SDL_mixer) trims exactly back to the original samples. For a one-shot the
// wrapped edges are its silent fade-out and onset, so nothing changes.
#include "resgen.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

namespace resgen {

namespace {

// Writes bytes to path + ".tmp", then renames over path, so a reader never
// sees a half-written file.
bool writeAtomically(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::string temp = path + ".tmp";
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "resgen: cannot create %s\n", temp.c_str());
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fclose(file) == 0 && ok;
    std::error_code error;
    if (ok) std::filesystem::rename(temp, path, error);
    if (!ok || error) {
        std::fprintf(stderr, "resgen: cannot write %s\n", path.c_str());
        std::filesystem::remove(temp, error);
        return false;
    }
    return true;
}

void putLe(std::vector<unsigned char>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back((unsigned char)(value >> (8 * i)));
}

void putTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// CRC-16 (polynomial 0x8005, reflected, initial 0): the checksum of the LAME tag.
uint16_t lameTagCrc(const unsigned char* data, size_t size) {
    uint16_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

// Adds extra samples to the encoder delay and padding fields of the LAME tag
// in its Info frame and updates the tag's checksum. Refuses a frame whose
// checksum does not match (an unknown layout), rather than guess.
bool extendGaplessInfo(std::vector<unsigned char>& frame, int extraDelay, int extraPadding) {
    static const char kMagic[] = "LAME";
    auto it = std::search(frame.begin(), frame.end(), kMagic, kMagic + 4);
    if (it == frame.end()) return false;
    size_t lame = size_t(it - frame.begin());
    const size_t delayAt = lame + 21, crcAt = lame + 34;
    if (crcAt + 2 > frame.size()) return false;
    uint16_t stored = uint16_t(frame[crcAt] << 8 | frame[crcAt + 1]);
    if (lameTagCrc(frame.data(), crcAt) != stored) return false;

    uint32_t packed = uint32_t(frame[delayAt]) << 16 | uint32_t(frame[delayAt + 1]) << 8 | frame[delayAt + 2];
    int delay = int(packed >> 12) + extraDelay;
    int padding = int(packed & 0xFFF) + extraPadding;
    if (delay > 0xFFF || padding > 0xFFF) return false;
    packed = uint32_t(delay) << 12 | uint32_t(padding);
    frame[delayAt] = (unsigned char)(packed >> 16);
    frame[delayAt + 1] = (unsigned char)(packed >> 8);
    frame[delayAt + 2] = (unsigned char)packed;
    uint16_t crc = lameTagCrc(frame.data(), crcAt);
    frame[crcAt] = (unsigned char)(crc >> 8);
    frame[crcAt + 1] = (unsigned char)crc;
    return true;
}

struct LameDeleter {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

constexpr long kWrap = 1152;               // one MP3 frame of wrap-around on each side
constexpr double kDecodedCeiling = 0.90;  // the samples' 0.89 ceiling plus rounding

// Encodes the wrapped samples (VBR, quality 2) into a complete MP3 stream
// whose Info frame trims the wrap-around again.
bool encodeMp3(const std::string& path, const std::vector<float>& input, int sampleRate,
               std::vector<unsigned char>& out) {
    std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
    if (!lame) {
        std::fprintf(stderr, "resgen: lame_init failed for %s\n", path.c_str());
        return false;
    }
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_in_samplerate(lame.get(), sampleRate);
    lame_set_out_samplerate(lame.get(), sampleRate);
    lame_set_VBR(lame.get(), vbr_default);
    lame_set_VBR_quality(lame.get(), 2.0f);
    lame_set_quality(lame.get(), 2);
    lame_set_bWriteVbrTag(lame.get(), 1);  // the Info frame carries the gapless delay and padding
    lame_set_write_id3tag_automatic(lame.get(), 0);
    if (lame_init_params(lame.get()) < 0) {
        std::fprintf(stderr, "resgen: lame_init_params failed for %s\n", path.c_str());
        return false;
    }

    out.assign(size_t(1.25 * double(input.size())) + 7200 * 2, 0);
    int written = lame_encode_buffer_ieee_float(lame.get(), input.data(), input.data(), int(input.size()),
                                                out.data(), int(out.size()));
    if (written < 0) {
        std::fprintf(stderr, "resgen: LAME encoding failed (%d) for %s\n", written, path.c_str());
        return false;
    }
    int flushed = lame_encode_flush(lame.get(), out.data() + written, int(out.size()) - written);
    if (flushed < 0) {
        std::fprintf(stderr, "resgen: LAME flush failed (%d) for %s\n", flushed, path.c_str());
        return false;
    }
    out.resize(size_t(written + flushed));

    // The stream starts with a placeholder Info frame; LAME fills it in now.
    std::vector<unsigned char> tag(2880);
    size_t tagSize = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
    if (tagSize == 0 || tagSize > out.size()) {
        std::fprintf(stderr, "resgen: no LAME tag for %s\n", path.c_str());
        return false;
    }
    tag.resize(tagSize);
    if (!extendGaplessInfo(tag, int(kWrap), int(kWrap))) {
        std::fprintf(stderr, "resgen: cannot record the gapless delay in %s\n", path.c_str());
        return false;
    }
    std::copy(tag.begin(), tag.end(), out.begin());
    return true;
}

// Peak of the stream as a decoder plays it, 0..1 (LAME's own decoder, fed
// in small pieces as it expects).
double decodedPeak(std::vector<unsigned char>& mp3) {
    hip_t decoder = hip_decode_init();
    if (!decoder) return 0;
    const size_t piece = 1024, room = 64 * 1152;  // a piece never holds more frames than this
    std::vector<short> left(room), right(room);
    int peak = 0;
    for (size_t at = 0; at < mp3.size(); at += piece) {
        int decoded = hip_decode(decoder, mp3.data() + at, std::min(piece, mp3.size() - at), left.data(), right.data());
        if (decoded < 0) break;
        for (int i = 0; i < decoded; ++i) peak = std::max(peak, std::abs(int(left[size_t(i)])));
    }
    hip_decode_exit(decoder);
    return peak / 32768.0;
}

}  // namespace

bool writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate) {
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    putLe(out, 36 + dataBytes, 4);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putLe(out, 16, 4);              // chunk size
    putLe(out, 1, 2);               // PCM
    putLe(out, 1, 2);               // mono
    putLe(out, uint32_t(sampleRate), 4);
    putLe(out, uint32_t(sampleRate * 2), 4);  // bytes per second
    putLe(out, 2, 2);               // block align
    putLe(out, 16, 2);              // bits per sample
    putTag(out, "data");
    putLe(out, dataBytes, 4);
    for (float s : samples) {
        long v = std::lround(std::clamp(double(s), -1.0, 1.0) * 32767.0);
        putLe(out, uint32_t(int16_t(v)) & 0xFFFF, 2);
    }
    return writeAtomically(path, out);
}

bool writeMp3(const std::string& path, const std::vector<float>& samples, int sampleRate) {
    if (samples.empty()) return false;
    // The sound wrapped round by one frame on each side (see the top of the file).
    const long n = long(samples.size());
    std::vector<float> input;
    input.reserve(size_t(n + 2 * kWrap));
    for (long i = -kWrap; i < n + kWrap; ++i) input.push_back(samples[size_t(((i % n) + n) % n)]);

    // Coding noise can push a sharp transient past the ceiling the samples
    // were limited to; if the decoded stream overshoots, encode again a
    // little quieter.
    std::vector<unsigned char> mp3;
    {
        // LAME's encoder and decoder fill shared tables on first use and are
        // not safe to run on two threads at once; sound jobs do, so they take
        // turns here (encoding is a small part of each job).
        static std::mutex lameLock;
        std::lock_guard<std::mutex> lock(lameLock);
        for (int attempt = 0; attempt < 4; ++attempt) {
            if (!encodeMp3(path, input, sampleRate, mp3)) return false;
            double overshoot = decodedPeak(mp3) / kDecodedCeiling;
            if (overshoot <= 1.0) break;
            for (float& s : input) s = float(s / overshoot * 0.995);
        }
    }
    return writeAtomically(path, mp3);
}

}  // namespace resgen
