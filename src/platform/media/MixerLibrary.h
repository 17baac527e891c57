// SDL_mixer, loaded when the first sound plays rather than at start-up: its
// decoders pull in some thirty libraries whose loading would otherwise delay
// the first frame of every start. Main thread only.
#pragma once

#include <SDL_mixer.h>

namespace zvp {

struct MixerLibrary {
    int (*openAudio)(int frequency, Uint16 format, int channels, int chunkSize) = nullptr;
    void (*closeAudio)() = nullptr;
    int (*allocateChannels)(int count) = nullptr;
    Mix_Chunk* (*loadWavRW)(SDL_RWops* source, int freeSource) = nullptr;
    void (*freeChunk)(Mix_Chunk* chunk) = nullptr;
    int (*playChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks) = nullptr;
    int (*volume)(int channel, int volume) = nullptr;
    int (*haltChannel)(int channel) = nullptr;
    int (*playing)(int channel) = nullptr;
    Mix_Music* (*loadMusic)(const char* file) = nullptr;
    void (*freeMusic)(Mix_Music* music) = nullptr;
    int (*playMusic)(Mix_Music* music, int loops) = nullptr;
    int (*haltMusic)() = nullptr;
    int (*volumeMusic)(int volume) = nullptr;
    int (*playingMusic)() = nullptr;

    // The library, loaded on first use; null when it cannot be loaded (logged once).
    static const MixerLibrary* get();
};

}  // namespace zvp
