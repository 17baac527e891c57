// SDL_mixer, loaded only while the sound device is open rather than at
// start-up: its decoders pull in some thirty libraries (a MIDI synthesiser
// with GLib, OpenMP and JACK among them) whose loading would delay the first
// frame of every start, and whose memory an idle program should not carry.
// Destroying the object unloads it. Main thread only.
#pragma once

#include "platform/foundation/SharedLibrary.h"

#include <SDL_mixer.h>

#include <memory>
#include <string>

namespace zvp {

class MixerLibrary {
public:
    // The library, loaded now; null with the reason in *why when it cannot be.
    static std::unique_ptr<MixerLibrary> load(std::string* why);

    int (*openAudio)(int frequency, Uint16 format, int channels, int chunkSize) = nullptr;
    void (*closeAudio)() = nullptr;
    void (*quit)() = nullptr;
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

private:
    MixerLibrary() : library_("libSDL2_mixer-2.0.so.0") {}

    SharedLibrary library_;
};

}  // namespace zvp
