// The program's audio session. Its two categories keep their meaning on a
// Linux desktop through the role of the program's sound stream, which SDL
// gives the sound server (PipeWire) when it opens the device: "ambient"
// sounds are notifications that mix with music already playing, "media
// playback" asks the desktop to treat the program as the music source. Whether other audio is
// playing is read from the kernel's sound devices.
#pragma once

#include <filesystem>

namespace zvp {

class AudioSession {
public:
    enum class Category { Ambient, MediaPlayback };

    // asoundFolder is /proc/asound (a different folder in tests).
    explicit AudioSession(std::filesystem::path asoundFolder = "/proc/asound") : asound_(std::move(asoundFolder)) {}

    void initialize() {}
    // Whether another program is playing sound now: any playback stream of
    // any sound card is running.
    bool otherAudioIsPlaying() const;
    void setCategory(Category category);
    Category category() const { return category_; }
    void setActive(bool active) { active_ = active; }
    bool isActive() const { return active_; }

private:
    std::filesystem::path asound_;
    Category category_ = Category::MediaPlayback;
    bool active_ = false;
};

}  // namespace zvp
