// The audio device, opened only while something plays. An open device keeps
// a sound-server thread waking many times a second, so it is closed again
// after a few quiet seconds, and with it SDL's audio subsystem and SDL_mixer
// with its decoders are let go: an idle program carries none of the audio
// stack. A burst of sounds shares one opening; the next sound after it
// loads and opens everything again. On a machine where no sound device
// opens, the first sound says so once and the output stays silent for the
// run, without starting SDL's audio again. Headless runs never open it.
//
// Sounds play on mixer channels, which SDL_mixer hands to the next sound as
// soon as one ends. What play() returns is therefore a voice: the channel
// and a serial number that no other playing ever gets. A voice whose channel
// has moved on to another sound (or whose device was closed) is stale: it
// reads as not playing, and stopping it or setting its volume does nothing,
// so a handle kept for later never reaches a sound it did not start. Music
// (one stream at a time, read from its file while it plays) has voices of
// its own kind.
//
// Thread contract: the main (loop) thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace zvp {

class MixerLibrary;
class RunLoop;
class Timer;

class AudioOutput {
public:
    // One playing of a sound; the default voice is none.
    struct Voice {
        int channel = -1;
        uint64_t serial = 0;
    };
    // One playing of music; the default is none.
    struct MusicVoice {
        uint64_t serial = 0;
    };

    AudioOutput(RunLoop& loop, bool enabled);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Plays a sound file, decoded whole and kept (loops: extra repetitions,
    // -1 endless) at volume 0..1. No voice when nothing plays (disabled,
    // no device, a file that cannot be read, every channel busy).
    Voice play(const std::filesystem::path& file, int loops, float volume);
    void stop(Voice voice);
    void setVolume(Voice voice, float volume);
    bool isPlaying(Voice voice) const;

    // Plays a file as music, ending the music playing before (whose voice
    // goes stale); loops as for play().
    MusicVoice playMusic(const std::filesystem::path& file, int loops, float volume);
    void stopMusic(MusicVoice voice);
    void setMusicVolume(MusicVoice voice, float volume);
    bool isPlaying(MusicVoice voice) const;

    // Whether the device is open now.
    bool isOpen() const { return open_; }
    // Whether SDL_mixer is loaded now (from the first sound until the
    // device closes again).
    bool isMixerLoaded() const { return mixer_ != nullptr; }

private:
    bool ensureOpen();
    bool deviceOpens();
    void logFailure(const std::string& what);
    // No device opens: says why, closes everything and plays nothing more.
    void stayMuted(const std::string& why);
    // Closes the device and lets go of SDL_mixer and SDL's audio subsystem.
    void close();
    void scheduleClose();
    Mix_Chunk* chunk(const std::filesystem::path& file);
    bool isCurrent(Voice voice) const;
    bool isCurrent(MusicVoice voice) const;
    void freeMusic();

    RunLoop& loop_;
    bool enabled_;
    bool audioStarted_ = false;  // SDL's audio subsystem is up
    std::unique_ptr<MixerLibrary> mixer_;
    bool open_ = false;  // the device is open (through mixer_)
    bool deviceOpened_ = false;  // a device has opened in this process
    bool failureLogged_ = false;
    bool muted_ = false;  // no sound device opened: silent for the run
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<uint64_t> channelSerial_;  // the serial of what each channel plays, 0 for nothing
    Mix_Music* music_ = nullptr;
    uint64_t musicSerial_ = 0;             // the serial of music_, 0 for none
    uint64_t nextSerial_ = 0;
    std::shared_ptr<Timer> closeTimer_;
};

}  // namespace zvp
