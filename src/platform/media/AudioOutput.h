// The audio device, opened only while something plays. An open device keeps
// a sound-server thread waking many times a second, so it is closed again
// after a few quiet seconds. Headless runs never open it. Main thread only.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace zvp {

class RunLoop;
class Timer;

class AudioOutput {
public:
    AudioOutput(RunLoop& loop, bool enabled);
    ~AudioOutput();

    // Plays a decoded sound file once (loops: extra repetitions, -1 endless)
    // at volume 0..1; returns the channel, or -1 when nothing plays.
    int play(const std::filesystem::path& file, int loops, float volume);
    void stop(int channel);
    void setVolume(int channel, float volume);
    bool isPlaying(int channel) const;

private:
    bool ensureOpen();
    void close();
    void scheduleClose();
    Mix_Chunk* chunk(const std::filesystem::path& file);

    RunLoop& loop_;
    bool enabled_;
    bool open_ = false;
    bool failureLogged_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::shared_ptr<Timer> closeTimer_;
};

}  // namespace zvp
