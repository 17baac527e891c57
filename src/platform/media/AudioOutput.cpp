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
constexpr int kChannels = 16;

int mixerVolume(float volume) { return int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME); }

// Our loops count the repetitions after the first playing, as a sound
// channel's do; music counts the playings, 0 and 1 both meaning once.
int musicLoops(int loops) { return loops < 0 ? -1 : loops + 1; }
}  // namespace

AudioOutput::AudioOutput(RunLoop& loop, bool enabled)
    : loop_(loop), enabled_(enabled), channelSerial_(kChannels, 0) {}

AudioOutput::~AudioOutput() {
    if (closeTimer_) closeTimer_->invalidate();
    close();
}

void AudioOutput::close() {
    if (!open_) return;
    const MixerLibrary& mix = *MixerLibrary::get();
    mix.haltChannel(-1);
    freeMusic();
    for (auto& [name, chunk] : chunks_) mix.freeChunk(chunk);
    chunks_.clear();
    std::fill(channelSerial_.begin(), channelSerial_.end(), 0);  // every voice goes stale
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
    mix->allocateChannels(kChannels);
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

bool AudioOutput::isCurrent(Voice voice) const {
    return open_ && voice.serial != 0 && voice.channel >= 0 && voice.channel < kChannels &&
           channelSerial_[size_t(voice.channel)] == voice.serial;
}

bool AudioOutput::isCurrent(MusicVoice voice) const {
    return open_ && voice.serial != 0 && voice.serial == musicSerial_;
}

AudioOutput::Voice AudioOutput::play(const std::filesystem::path& file, int loops, float volume) {
    if (!ensureOpen()) return {};
    Mix_Chunk* sound = chunk(file);
    if (!sound) return {};
    const MixerLibrary& mix = *MixerLibrary::get();
    const int channel = mix.playChannelTimed(-1, sound, loops, -1);
    scheduleClose();
    if (channel < 0 || channel >= kChannels) return {};
    mix.volume(channel, mixerVolume(volume));
    const Voice voice{channel, ++nextSerial_};
    channelSerial_[size_t(channel)] = voice.serial;
    return voice;
}

void AudioOutput::stop(Voice voice) {
    if (isCurrent(voice)) MixerLibrary::get()->haltChannel(voice.channel);
}

void AudioOutput::setVolume(Voice voice, float volume) {
    if (isCurrent(voice)) MixerLibrary::get()->volume(voice.channel, mixerVolume(volume));
}

bool AudioOutput::isPlaying(Voice voice) const {
    return isCurrent(voice) && MixerLibrary::get()->playing(voice.channel);
}

void AudioOutput::freeMusic() {
    if (!music_) return;
    const MixerLibrary& mix = *MixerLibrary::get();
    mix.haltMusic();
    mix.freeMusic(music_);
    music_ = nullptr;
    musicSerial_ = 0;
}

AudioOutput::MusicVoice AudioOutput::playMusic(const std::filesystem::path& file, int loops, float volume) {
    if (!ensureOpen()) return {};
    freeMusic();
    const MixerLibrary& mix = *MixerLibrary::get();
    music_ = mix.loadMusic(file.c_str());
    if (!music_) {
        consoleLog("audio: cannot read " + file.string() + ": " + SDL_GetError());
        return {};
    }
    mix.volumeMusic(mixerVolume(volume));
    if (mix.playMusic(music_, musicLoops(loops)) != 0) {
        consoleLog("audio: cannot play " + file.string() + ": " + SDL_GetError());
        freeMusic();
        return {};
    }
    scheduleClose();
    musicSerial_ = ++nextSerial_;
    return {musicSerial_};
}

void AudioOutput::stopMusic(MusicVoice voice) {
    if (isCurrent(voice)) freeMusic();
}

void AudioOutput::setMusicVolume(MusicVoice voice, float volume) {
    if (isCurrent(voice)) MixerLibrary::get()->volumeMusic(mixerVolume(volume));
}

bool AudioOutput::isPlaying(MusicVoice voice) const {
    return isCurrent(voice) && MixerLibrary::get()->playingMusic();
}

void AudioOutput::scheduleClose() {
    if (closeTimer_) closeTimer_->invalidate();
    closeTimer_ = Timer::scheduled(loop_, kQuietSecondsBeforeClose, TimerRepeat::Repeating, [this](Timer& timer) {
        const MixerLibrary& mix = *MixerLibrary::get();
        if (mix.playing(-1) > 0 || mix.playingMusic()) return;  // still playing: look again later
        timer.invalidate();
        close();
    });
}

}  // namespace zvp
