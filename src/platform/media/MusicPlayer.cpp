/*
 * Starts and stops one file through the shared AudioOutput, keeping the voice of the latest start
 * so that stop() ends that playing alone.
 */
#include "platform/media/MusicPlayer.h"

#include "platform/foundation/Log.h"

namespace zvp {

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
