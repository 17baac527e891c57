/*
 * Maps numeric ids to sound files and plays them once at full volume through the shared
 * AudioOutput. An id that is not in the map is ignored, which covers the 0 that create() returns
 * for a missing file.
 */
#include "platform/media/SystemSounds.h"

#include "platform/foundation/Log.h"
#include "platform/media/AudioOutput.h"

namespace zvp {

SystemSounds::SystemSounds(AudioOutput& output, std::filesystem::path resources)
    : output_(output), resources_(std::move(resources)) {
    files_[kSystemSoundVibrate] = resources_ / "system_vibrate.wav";
    files_[kSystemSoundClick] = resources_ / "system_click.wav";
}

SystemSoundID SystemSounds::create(const std::filesystem::path& file) {
    std::error_code ec;  // a path too long or looping through links is no sound, not an exception
    if (!std::filesystem::exists(file, ec)) return 0;
    // Ids count up from 0x1000 (4096), just above the vibration's 4095 and the click's 1104, so a
    // new one does not replace a built-in.
    SystemSoundID id = nextId_++;
    files_[id] = file;
    return id;
}

void SystemSounds::play(SystemSoundID id) {
    auto it = files_.find(id);
    if (it == files_.end()) return;
    if (id == kSystemSoundVibrate) {
        trace::emit("vibrate");
        if (vibrationHook_) vibrationHook_();
    } else {
        trace::emit("sound " + it->second.filename().string());
    }
    output_.play(it->second, 0, 1.0f);
}

void SystemSounds::playAlert(SystemSoundID id) { play(id); }

}  // namespace zvp
