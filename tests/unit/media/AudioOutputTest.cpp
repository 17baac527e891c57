#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AudioOutput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace zvp;

namespace {

struct DummyAudio : ::testing::Test {
    void SetUp() override { SDL_setenv("SDL_AUDIODRIVER", "dummy", 1); }
    VirtualClock clock{0};
    RunLoop loop{clock};
    std::filesystem::path resources{ZVP_TEST_RESOURCES};
};

}  // namespace

TEST_F(DummyAudio, PlaysASoundFileThroughTheMixerLoadedOnDemand) {
    AudioOutput output(loop, true);
    int channel = output.play(resources / "button_push.mp3", 0, 0.5f);
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(output.isPlaying(channel));
    output.stop(channel);
    EXPECT_FALSE(output.isPlaying(channel));
    // Quiet for a few seconds: the device closes again.
    loop.advanceBy(10);
    EXPECT_FALSE(output.isPlaying(channel));
    EXPECT_GE(output.play(resources / "screen_up_down.mp3", -1, 1.0f), 0);
}

TEST_F(DummyAudio, AMissingFileOrADisabledOutputPlaysNothing) {
    AudioOutput enabled(loop, true);
    EXPECT_EQ(enabled.play(resources / "no_such_sound.mp3", 0, 1.0f), -1);
    AudioOutput headless(loop, false);
    EXPECT_EQ(headless.play(resources / "button_push.mp3", 0, 1.0f), -1);
}
