// Plays one audio file as music, such as a song of the user's library: read
// from its file while it plays rather than decoded whole, with a number of
// loops and a volume. One piece of music sounds at a time in the program:
// playing another, from any player, ends this one, which then reads as not
// playing and whose stop() leaves the other alone (see AudioOutput).
//
// Every play() and stop() is traced: "music play <file name>", "music stop
// <file name>". isPlaying() asks the mixer, so it is false in headless runs.
// Thread contract: the main thread only.
#pragma once

#include "platform/media/AudioOutput.h"
#include "platform/media/PlaybackOptions.h"

#include <filesystem>

namespace zvp {

class MusicPlayer : public PlaybackOptions {
public:
    explicit MusicPlayer(AudioOutput& output) : output_(output) {}
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // The file the next play() plays; none at start.
    void setFile(std::filesystem::path file) { file_ = std::move(file); }
    const std::filesystem::path& file() const { return file_; }
    // Applies at once to music of this player playing (see PlaybackOptions).
    void setVolume(float volume) { output_.setMusicVolume(voice_, takeVolume(volume)); }

    // Plays the file from the start; nothing without a file.
    void play();
    void stop();
    bool isPlaying() const { return output_.isPlaying(voice_); }

private:
    AudioOutput& output_;
    std::filesystem::path file_;
    AudioOutput::MusicVoice voice_;  // this player's last playing
};

}  // namespace zvp
