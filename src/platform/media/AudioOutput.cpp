#include "platform/media/AudioOutput.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace zvp {

namespace {
constexpr double kQuietSecondsBeforeClose = 4.0;
}

AudioOutput::AudioOutput(RunLoop& loop, bool enabled) : loop_(loop), enabled_(enabled) {}

AudioOutput::~AudioOutput() {
    if (closeTimer_) closeTimer_->invalidate();
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool AudioOutput::ensureOpen() {
    if (!enabled_) return false;
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        if (!failureLogged_) consoleLog(std::string("audio: cannot open the sound device: ") + SDL_GetError());
        failureLogged_ = true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(16);
    open_ = true;
    return true;
}

Mix_Chunk* AudioOutput::chunk(const std::filesystem::path& file) {
    auto it = chunks_.find(file.string());
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* loaded = Mix_LoadWAV(file.c_str());
    if (!loaded) {
        consoleLog("audio: cannot read " + file.string() + ": " + Mix_GetError());
        return nullptr;
    }
    chunks_[file.string()] = loaded;
    return loaded;
}

int AudioOutput::play(const std::filesystem::path& file, int loops, float volume) {
    if (!ensureOpen()) return -1;
    Mix_Chunk* sound = chunk(file);
    if (!sound) return -1;
    int channel = Mix_PlayChannel(-1, sound, loops);
    if (channel >= 0) Mix_Volume(channel, int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    scheduleClose();
    return channel;
}

void AudioOutput::stop(int channel) {
    if (open_ && channel >= 0) Mix_HaltChannel(channel);
}

void AudioOutput::setVolume(int channel, float volume) {
    if (open_ && channel >= 0) Mix_Volume(channel, int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool AudioOutput::isPlaying(int channel) const { return open_ && channel >= 0 && Mix_Playing(channel); }

void AudioOutput::scheduleClose() {
    if (closeTimer_) closeTimer_->invalidate();
    closeTimer_ = Timer::scheduled(loop_, kQuietSecondsBeforeClose, TimerRepeat::Repeating, [this](Timer& timer) {
        if (Mix_Playing(-1) > 0) return;  // still playing: look again later
        timer.invalidate();
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
        chunks_.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open_ = false;
    });
}

}  // namespace zvp
