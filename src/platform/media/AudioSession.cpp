#include "platform/media/AudioSession.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace zvp {

bool AudioSession::otherAudioIsPlaying() const {
    // /proc/asound/card<N>/pcm<M>p/sub<K>/status says "state: RUNNING" while a stream plays.
    std::error_code ec;
    for (const auto& card : fs::directory_iterator(asound_, ec)) {
        if (card.path().filename().string().rfind("card", 0) != 0) continue;
        std::error_code ec2;
        for (const auto& pcm : fs::directory_iterator(card.path(), ec2)) {
            std::string name = pcm.path().filename().string();
            if (name.rfind("pcm", 0) != 0 || name.back() != 'p') continue;
            std::error_code ec3;
            for (const auto& sub : fs::directory_iterator(pcm.path(), ec3)) {
                std::ifstream status(sub.path() / "status");
                std::string line;
                while (std::getline(status, line))
                    if (line.find("RUNNING") != std::string::npos) return true;
            }
        }
    }
    return false;
}

void AudioSession::setCategory(Category category) {
    category_ = category;
    // Read by the sound server's client library when the device opens.
    setenv("PULSE_PROP", category == Category::Ambient ? "media.role=event" : "media.role=music", 1);
}

}  // namespace zvp
