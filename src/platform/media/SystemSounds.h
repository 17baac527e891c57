// Short system sounds: made from a sound file, or the two built-in ones
// (vibration and click). On a machine that cannot vibrate, the vibration is
// a short buzz (and the window may flash: see setVibrationHook).
//
// Thread contract: the main (loop) thread only, like the audio output it
// plays through; another thread posts a task to the loop to play a sound.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace zvp {

class AudioOutput;

using SystemSoundID = uint32_t;
inline constexpr SystemSoundID kSystemSoundVibrate = 0xFFF;  // 4095
inline constexpr SystemSoundID kSystemSoundClick = 1104;

class SystemSounds {
public:
    SystemSounds(AudioOutput& output, std::filesystem::path resources);

    // Registers a sound file; returns its id (0 when the file does not exist).
    SystemSoundID create(const std::filesystem::path& file);
    void play(SystemSoundID id);
    // The alert variant: the same sound; the vibration id vibrates.
    void playAlert(SystemSoundID id);
    // Called on every vibration, for a visual cue.
    void setVibrationHook(std::function<void()> hook) { vibrationHook_ = std::move(hook); }

private:
    AudioOutput& output_;
    std::filesystem::path resources_;
    std::map<SystemSoundID, std::filesystem::path> files_;
    SystemSoundID nextId_ = 0x1000;
    std::function<void()> vibrationHook_;
};

}  // namespace zvp
