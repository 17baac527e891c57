#include "platform/media/AudioSession.h"

#include "platform/foundation/BoundedRead.h"

#include <SDL.h>

#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace zvp {

namespace {
constexpr size_t kStatusMaxBytes = 4096;  // a stream's status is a dozen short lines
}  // namespace

bool AudioSession::otherAudioIsPlaying() const {
    // /proc/asound/card<N>/pcm<M>p/sub<K>/status says "state: RUNNING" while a stream plays.
    // Iterated with error codes: an unreadable folder ends its loop, never throws.
    auto each = [](const fs::path& folder, auto&& visit) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (visit(it->path())) return true;
        return false;
    };
    return each(asound_, [&](const fs::path& card) {
        if (card.filename().string().rfind("card", 0) != 0) return false;
        return each(card, [&](const fs::path& pcm) {
            const std::string name = pcm.filename().string();
            if (name.rfind("pcm", 0) != 0 || name.back() != 'p') return false;
            return each(pcm, [](const fs::path& sub) {
                const FileText status = readBoundedFile(sub / "status", kStatusMaxBytes);
                return status.ok() && status.text.find("RUNNING") != std::string::npos;
            });
        });
    });
}

void AudioSession::setCategory(Category category) {
    category_ = category;
    // SDL hands both to the sound server when it opens the device; a hint,
    // unlike the environment, may change while other threads run.
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, category == Category::Ambient ? "Notification" : "Music");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Zelvora Pro");
}

}  // namespace zvp
