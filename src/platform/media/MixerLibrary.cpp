/*
 * Opens SDL_mixer at run time and fills a table of function pointers from it. The caller gets
 * either an object with each pointer resolved, or null and a reason.
 */
#include "platform/media/MixerLibrary.h"

namespace zvp {

std::unique_ptr<MixerLibrary> MixerLibrary::load(std::string* why) {
    // The constructor is private, which std::make_unique could not call.
    std::unique_ptr<MixerLibrary> mixer(new MixerLibrary());
    const SharedLibrary& l = mixer->library_;
    if (!l.isLoaded()) {
        if (why) *why = l.problem();
        return nullptr;
    }
    // The chain stops at the first name that does not resolve, leaving the later pointers null;
    // such a half-filled object is destroyed on return and never reaches a caller.
    const bool ok =
        l.resolve("Mix_OpenAudio", mixer->openAudio) && l.resolve("Mix_CloseAudio", mixer->closeAudio) &&
        l.resolve("Mix_Quit", mixer->quit) && l.resolve("Mix_AllocateChannels", mixer->allocateChannels) &&
        l.resolve("Mix_LoadWAV_RW", mixer->loadWavRW) && l.resolve("Mix_FreeChunk", mixer->freeChunk) &&
        l.resolve("Mix_PlayChannelTimed", mixer->playChannelTimed) && l.resolve("Mix_Volume", mixer->volume) &&
        l.resolve("Mix_HaltChannel", mixer->haltChannel) && l.resolve("Mix_Playing", mixer->playing) &&
        l.resolve("Mix_LoadMUS", mixer->loadMusic) && l.resolve("Mix_FreeMusic", mixer->freeMusic) &&
        l.resolve("Mix_PlayMusic", mixer->playMusic) && l.resolve("Mix_HaltMusic", mixer->haltMusic) &&
        l.resolve("Mix_VolumeMusic", mixer->volumeMusic) && l.resolve("Mix_PlayingMusic", mixer->playingMusic);
    if (!ok) {
        if (why) *why = "a function is missing";
        return nullptr;
    }
    return mixer;
}

}  // namespace zvp
