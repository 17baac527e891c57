// A player of one sound file of the resources, the way the alarms, their
// previews and the button clicks use one: found by resource name, a number
// of loops and a volume, played from the start, stopped. The player keeps
// the voice of its own playing only (see AudioOutput), so stopping or asking
// it never reaches a sound another player started on the same channel.
//
// Every play() and stop() is traced: "sound play <name>", "sound stop
// <name>". isPlaying() asks the mixer, so it is false in headless runs,
// which never open the audio device. Thread contract: the main thread only.
#pragma once

#include "platform/media/AudioOutput.h"
#include "platform/media/PlaybackOptions.h"

#include <filesystem>
#include <string>

namespace zvp {

class SoundPlayer : public PlaybackOptions {
public:
    // name: a file of the resources folder, e.g. "saxophone_cool_riff_1.mp3".
    SoundPlayer(AudioOutput& output, const std::filesystem::path& resources, std::string name);
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    const std::string& name() const { return name_; }
    // Whether the resource exists; a player without one stays silent.
    bool isLoaded() const { return loaded_; }

    // Applies at once to a sound of this player playing (see PlaybackOptions).
    void setVolume(float volume) { output_.setVolume(voice_, takeVolume(volume)); }

    // Plays from the start; a sound of this player still playing stops first.
    void play();
    void stop();
    bool isPlaying() const { return output_.isPlaying(voice_); }

private:
    AudioOutput& output_;
    std::filesystem::path file_;
    std::string name_;
    bool loaded_ = false;
    AudioOutput::Voice voice_;  // this player's last playing
};

}  // namespace zvp
