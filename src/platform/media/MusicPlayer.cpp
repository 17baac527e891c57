#include "platform/media/MusicPlayer.h"

#include "platform/foundation/Log.h"

#include <algorithm>

namespace zvp {

void MusicPlayer::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    output_.setMusicVolume(voice_, volume_);
}

void MusicPlayer::play() {
    if (file_.empty()) return;
    trace::emit("music play " + file_.filename().string());
    voice_ = output_.playMusic(file_, loops_, volume_);
}

void MusicPlayer::stop() {
    if (file_.empty()) return;
    trace::emit("music stop " + file_.filename().string());
    output_.stopMusic(voice_);
    voice_ = {};
}

}  // namespace zvp
