#include "platform/media/MixerLibrary.h"

#include "platform/foundation/Log.h"

#include <SDL.h>

namespace zvp {

namespace {

template <typename F>
bool resolve(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(SDL_LoadFunction(library, name));
    return function != nullptr;
}

const MixerLibrary* load() {
    static MixerLibrary mixer;
    void* library = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
    bool ok = library && resolve(library, "Mix_OpenAudio", mixer.openAudio) &&
              resolve(library, "Mix_CloseAudio", mixer.closeAudio) &&
              resolve(library, "Mix_AllocateChannels", mixer.allocateChannels) &&
              resolve(library, "Mix_LoadWAV_RW", mixer.loadWavRW) &&
              resolve(library, "Mix_FreeChunk", mixer.freeChunk) &&
              resolve(library, "Mix_PlayChannelTimed", mixer.playChannelTimed) &&
              resolve(library, "Mix_Volume", mixer.volume) && resolve(library, "Mix_HaltChannel", mixer.haltChannel) &&
              resolve(library, "Mix_Playing", mixer.playing) && resolve(library, "Mix_LoadMUS", mixer.loadMusic) &&
              resolve(library, "Mix_FreeMusic", mixer.freeMusic) && resolve(library, "Mix_PlayMusic", mixer.playMusic) &&
              resolve(library, "Mix_HaltMusic", mixer.haltMusic) &&
              resolve(library, "Mix_VolumeMusic", mixer.volumeMusic) &&
              resolve(library, "Mix_PlayingMusic", mixer.playingMusic);
    if (!ok) {
        consoleLog(std::string("audio: cannot load SDL_mixer: ") + SDL_GetError());
        return nullptr;
    }
    return &mixer;
}

}  // namespace

const MixerLibrary* MixerLibrary::get() {
    static const MixerLibrary* mixer = load();
    return mixer;
}

}  // namespace zvp
