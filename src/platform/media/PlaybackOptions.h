// What the sound and the music players have in common: how many times they
// play and how loud. Main thread only, like the players.
#pragma once

#include <algorithm>

namespace zvp {

class PlaybackOptions {
public:
    // 0 plays once (the start value), n plays n more times, -1 until stopped.
    // Applies from the next play().
    void setNumberOfLoops(int loops) { loops_ = loops; }
    int numberOfLoops() const { return loops_; }
    // 0..1, 1 at start.
    float volume() const { return volume_; }

protected:
    // Takes volume, kept within 0..1, and returns the value taken.
    float takeVolume(float volume) { return volume_ = std::clamp(volume, 0.0f, 1.0f); }

    int loops_ = 0;
    float volume_ = 1;
};

}  // namespace zvp
