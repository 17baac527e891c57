/*
 * Plays one resource file through the shared AudioOutput, with its existence checked once, at
 * construction.
 */
#include "platform/media/SoundPlayer.h"

#include "platform/foundation/Log.h"

#include <system_error>

namespace zvp {

SoundPlayer::SoundPlayer(AudioOutput& output, const std::filesystem::path& resources, std::string name)
    : output_(output), file_(resources / name), name_(std::move(name)) {
    std::error_code ec;
    loaded_ = !name_.empty() && std::filesystem::is_regular_file(file_, ec);
}

void SoundPlayer::play() {
    if (!loaded_) return;
    // voice_ is the only handle to the earlier playing, so that one must stop before the new voice
    // overwrites it.
    output_.stop(voice_);
    trace::emit("sound play " + name_);
    voice_ = output_.play(file_, loops_, volume_);
}

void SoundPlayer::stop() {
    if (!loaded_) return;
    trace::emit("sound stop " + name_);
    output_.stop(voice_);
    voice_ = {};
}

}  // namespace zvp
