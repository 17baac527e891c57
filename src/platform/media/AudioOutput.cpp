#include "platform/media/AudioOutput.h"

#include "platform/media/MixerLibrary.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"

#include <SDL.h>

#include <algorithm>

namespace zvp {

namespace {
constexpr double kQuietSecondsBeforeClose = 4.0;
}

AudioOutput::AudioOutput(RunLoop& loop, bool enabled) : loop_(loop), enabled_(enabled) {}

AudioOutput::~AudioOutput() {
    if (closeTimer_) closeTimer_->invalidate();
    close();
}

void AudioOutput::close() {
    if (!open_) return;
    const MixerLibrary& mix = *MixerLibrary::get();
    mix.haltChannel(-1);
    for (auto& [name, chunk] : chunks_) mix.freeChunk(chunk);
    chunks_.clear();
    mix.closeAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

bool AudioOutput::ensureOpen() {
    if (!enabled_) return false;
    if (open_) return true;
    const MixerLibrary* mix = MixerLibrary::get();
    if (!mix) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || mix->openAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        if (!failureLogged_) consoleLog(std::string("audio: cannot open the sound device: ") + SDL_GetError());
        failureLogged_ = true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mix->allocateChannels(16);
    open_ = true;
    return true;
}

Mix_Chunk* AudioOutput::chunk(const std::filesystem::path& file) {
    auto it = chunks_.find(file.string());
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* loaded = MixerLibrary::get()->loadWavRW(SDL_RWFromFile(file.c_str(), "rb"), 1);
    if (!loaded) {
        consoleLog("audio: cannot read " + file.string() + ": " + SDL_GetError());
        return nullptr;
    }
    chunks_[file.string()] = loaded;
    return loaded;
}

int AudioOutput::play(const std::filesystem::path& file, int loops, float volume) {
    if (!ensureOpen()) return -1;
    Mix_Chunk* sound = chunk(file);
    if (!sound) return -1;
    const MixerLibrary& mix = *MixerLibrary::get();
    int channel = mix.playChannelTimed(-1, sound, loops, -1);
    if (channel >= 0) mix.volume(channel, int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    scheduleClose();
    return channel;
}

void AudioOutput::stop(int channel) {
    if (open_ && channel >= 0) MixerLibrary::get()->haltChannel(channel);
}

void AudioOutput::setVolume(int channel, float volume) {
    if (open_ && channel >= 0) MixerLibrary::get()->volume(channel, int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool AudioOutput::isPlaying(int channel) const {
    return open_ && channel >= 0 && MixerLibrary::get()->playing(channel);
}

void AudioOutput::scheduleClose() {
    if (closeTimer_) closeTimer_->invalidate();
    closeTimer_ = Timer::scheduled(loop_, kQuietSecondsBeforeClose, TimerRepeat::Repeating, [this](Timer& timer) {
        if (MixerLibrary::get()->playing(-1) > 0) return;  // still playing: look again later
        timer.invalidate();
        close();
    });
}

}  // namespace zvp
