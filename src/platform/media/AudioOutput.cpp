#include "platform/media/AudioOutput.h"

#include "platform/media/MixerLibrary.h"

#include "platform/foundation/FreeMemory.h"
#include "platform/foundation/SharedLibrary.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"

#include <SDL.h>

#include <algorithm>
#include <string_view>

namespace zvp {

namespace {
constexpr double kQuietSecondsBeforeClose = 4.0;
constexpr int kChannels = 16;

int mixerVolume(float volume) { return int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME); }

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes lines of its own to standard error for every device it fails
// to open (eight on a machine without a sound card): the program says what
// went wrong itself, once. SDL loads ALSA when it chooses that driver; its
// error handler is taken from the copy SDL loaded, never linked.
void silenceAlsaMessages() {
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::string_view(driver) != "alsa") return;
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    int (*setHandler)(Handler) = nullptr;
    if (resolveSymbol(alsa, "snd_lib_error_set_handler", setHandler)) setHandler(&ignoreAlsaMessage);
    dlclose(alsa);  // SDL holds ALSA while its audio runs
}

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
    if (open_) {
        mixer_->haltChannel(-1);
        freeMusic();
        for (auto& [name, chunk] : chunks_) mixer_->freeChunk(chunk);
        chunks_.clear();
        std::fill(channelSerial_.begin(), channelSerial_.end(), 0);  // every voice goes stale
        mixer_->closeAudio();
        open_ = false;
    }
    if (mixer_) {
        mixer_->quit();
        mixer_.reset();  // unloads SDL_mixer and the decoders it pulled in
    }
    if (audioStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);  // SDL unloads its sound-server backend
        audioStarted_ = false;
        // The decoded sounds were freed above: their pages go back too.
        returnFreeMemory();
    }
}

void AudioOutput::logFailure(const std::string& what) {
    if (!failureLogged_) consoleLog("audio: " + what);
    failureLogged_ = true;
}

void AudioOutput::stayMuted(const std::string& why) {
    logFailure("cannot open the sound device: " + why + "; sounds stay silent");
    muted_ = true;
    if (closeTimer_) closeTimer_->invalidate();
    close();  // SDL's audio goes at once, and with it ALSA's device watch
}

bool AudioOutput::ensureOpen() {
    if (!enabled_ || muted_) return false;
    if (open_) return true;
    // Whether the device opens or not, what is loaded for it now goes again
    // after a few quiet seconds; sounds tried meanwhile reuse it.
    scheduleClose();
    if (!audioStarted_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            stayMuted(SDL_GetError());
            return false;
        }
        audioStarted_ = true;
        silenceAlsaMessages();
    }
    if (!mixer_) {
        // No device at all: no later sound is likely to find one, and each
        // try would start SDL's audio (and its device watch) again.
        if (!deviceOpens()) {
            stayMuted(SDL_GetError());
            return false;
        }
        std::string why;
        mixer_ = MixerLibrary::load(&why);
        if (!mixer_) {
            logFailure("cannot load SDL_mixer: " + why);
            return false;
        }
    }
    if (mixer_->openAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        logFailure(std::string("cannot open the sound device: ") + SDL_GetError());
        return false;
    }
    mixer_->allocateChannels(kChannels);
    open_ = true;
    return true;
}

// Whether a sound device opens at all, asked of SDL before SDL_mixer and
// its thirty-odd libraries are loaded: on a machine without one they would
// be loaded for nothing (and part of them can never be unloaded). Once a
// device has opened, the mixer is trusted to open one again.
bool AudioOutput::deviceOpens() {
    if (deviceOpened_) return true;
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (device == 0) return false;
    SDL_CloseAudioDevice(device);
    deviceOpened_ = true;
    return true;
}

Mix_Chunk* AudioOutput::chunk(const std::filesystem::path& file) {
    auto it = chunks_.find(file.string());
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* loaded = mixer_->loadWavRW(SDL_RWFromFile(file.c_str(), "rb"), 1);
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
    const int channel = mixer_->playChannelTimed(-1, sound, loops, -1);
    scheduleClose();
    if (channel < 0 || channel >= kChannels) return {};
    mixer_->volume(channel, mixerVolume(volume));
    const Voice voice{channel, ++nextSerial_};
    channelSerial_[size_t(channel)] = voice.serial;
    return voice;
}

void AudioOutput::stop(Voice voice) {
    if (isCurrent(voice)) mixer_->haltChannel(voice.channel);
}

void AudioOutput::setVolume(Voice voice, float volume) {
    if (isCurrent(voice)) mixer_->volume(voice.channel, mixerVolume(volume));
}

bool AudioOutput::isPlaying(Voice voice) const {
    return isCurrent(voice) && mixer_->playing(voice.channel);
}

void AudioOutput::freeMusic() {
    if (!music_) return;
    mixer_->haltMusic();
    mixer_->freeMusic(music_);
    music_ = nullptr;
    musicSerial_ = 0;
}

AudioOutput::MusicVoice AudioOutput::playMusic(const std::filesystem::path& file, int loops, float volume) {
    if (!ensureOpen()) return {};
    freeMusic();
    music_ = mixer_->loadMusic(file.c_str());
    if (!music_) {
        consoleLog("audio: cannot read " + file.string() + ": " + SDL_GetError());
        return {};
    }
    mixer_->volumeMusic(mixerVolume(volume));
    if (mixer_->playMusic(music_, musicLoops(loops)) != 0) {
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
    if (isCurrent(voice)) mixer_->volumeMusic(mixerVolume(volume));
}

bool AudioOutput::isPlaying(MusicVoice voice) const {
    return isCurrent(voice) && mixer_->playingMusic();
}

void AudioOutput::scheduleClose() {
    if (closeTimer_) closeTimer_->invalidate();
    closeTimer_ = Timer::scheduled(loop_, kQuietSecondsBeforeClose, TimerRepeat::Repeating, [this](Timer& timer) {
        if (open_ && (mixer_->playing(-1) > 0 || mixer_->playingMusic())) return;  // still playing: look again later
        timer.invalidate();
        close();
    });
}

}  // namespace zvp
