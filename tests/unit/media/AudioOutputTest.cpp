/*
 * Takes AudioOutput through opening, playing, closing and failing to open, on SDL's dummy driver
 * and a virtual clock, so it needs neither sound hardware nor real waiting. The tests keep the
 * handles that play and playMusic return and use them again after a stop, a replacement or a
 * reopen, when they must no longer count as playing. The failure tests choose another driver
 * through the environment before they create the output, then read what was printed to standard
 * error.
 */
#include "unit/ProcessState.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AudioOutput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace zvp;
using zvp::testing::isMapped;

namespace {

// The loop is built from the clock, so the clock has to be declared before it.
struct DummyAudio : ::testing::Test {
    void SetUp() override { SDL_setenv("SDL_AUDIODRIVER", "dummy", 1); }
    VirtualClock clock{0};
    RunLoop loop{clock};
    std::filesystem::path resources{ZVP_TEST_RESOURCES};
};

}  // namespace

TEST_F(DummyAudio, TheDeviceOpensForASoundAndClosesAfterAFewQuietSeconds) {
    AudioOutput output(loop, true);
    // Creating the output opens nothing; the first sound does.
    EXPECT_FALSE(output.isOpen());
    const auto voice = output.play(resources / "screen_up_down.mp3", -1, 0.5f);
    ASSERT_GE(voice.channel, 0);
    EXPECT_TRUE(output.isOpen());
    loop.advanceBy(10);
    EXPECT_TRUE(output.isOpen()) << "closed under a sound that still plays";
    EXPECT_TRUE(output.isPlaying(voice));

    output.stop(voice);
    EXPECT_FALSE(output.isPlaying(voice));
    loop.advanceBy(10);
    EXPECT_FALSE(output.isOpen());
    // The device went and the audio stack with it: SDL_mixer is unloaded.
    EXPECT_FALSE(output.isMixerLoaded());
    // Asked of the process as well as of the output: a library stays mapped for as long as any
    // handle to it is open, whatever the output reports.
    EXPECT_FALSE(isMapped("libSDL2_mixer")) << "SDL_mixer stayed mapped after the device closed";

    // It loads and opens again for the next sound; voices from before the
    // close stay stale, whatever channels the new mixer hands out.
    const auto again = output.play(resources / "screen_up_down.mp3", -1, 1.0f);
    EXPECT_TRUE(output.isMixerLoaded());
    EXPECT_TRUE(output.isPlaying(again));
    EXPECT_FALSE(output.isPlaying(voice));
    // The new mixer may hand out the old voice's channel number again, so a stop that went by the
    // number alone would silence the new sound.
    output.stop(voice);
    output.setVolume(voice, 0);
    EXPECT_TRUE(output.isPlaying(again)) << "a voice from before the reopen reached a sound of the new mixer";
    // The music ends at once while the other sound plays on: its end alone must not let the device
    // close.
    const auto song = output.playMusic(resources / "whales_surf.mp3", -1, 1.0f);
    output.stopMusic(song);
    loop.advanceBy(10);
    EXPECT_TRUE(output.isOpen()) << "closed under a sound that still plays";
    output.stop(again);
    loop.advanceBy(10);
    EXPECT_FALSE(isMapped("libSDL2_mixer"));
    const auto afterSecondClose = output.playMusic(resources / "whales_surf.mp3", -1, 1.0f);
    EXPECT_TRUE(output.isPlaying(afterSecondClose));
    // Music is playing at this point, so the old handle must be told from the new one and not
    // merely answered with "some music plays".
    EXPECT_FALSE(output.isPlaying(song)) << "music from before the reopen reads as playing";
}

TEST_F(DummyAudio, AVoiceNeverReachesALaterSoundOnItsChannel) {
    AudioOutput output(loop, true);
    const auto first = output.play(resources / "button_push.mp3", -1, 1.0f);
    output.stop(first);
    const auto second = output.play(resources / "church_bell_1.mp3", -1, 1.0f);
    // An assertion that ends the test, because the checks below prove something only when both
    // voices share a channel.
    ASSERT_EQ(second.channel, first.channel) << "the mixer hands the free channel on";
    EXPECT_FALSE(output.isPlaying(first));
    output.stop(first);
    output.setVolume(first, 0);
    EXPECT_TRUE(output.isPlaying(second));

    const auto song = output.playMusic(resources / "whales_surf.mp3", -1, 1.0f);
    EXPECT_TRUE(output.isPlaying(song));
    const auto next = output.playMusic(resources / "digital_alarm.mp3", 0, 1.0f);
    EXPECT_FALSE(output.isPlaying(song)) << "one piece of music at a time";
    // The handle of the replaced piece must not stop the piece that took its place.
    output.stopMusic(song);
    EXPECT_TRUE(output.isPlaying(next));
    output.stopMusic(next);
    EXPECT_FALSE(output.isPlaying(next));
}

TEST_F(DummyAudio, WithoutADeviceThatOpensSDL_mixerIsNeverLoaded) {
    // SDL's disk "device" cannot open a file in a folder that does not exist.
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", "/nonexistent/zvp-sound.raw", 1);
    AudioOutput output(loop, true);
    ::testing::internal::CaptureStderr();
    // Failure shows in the returned handle: channel -1 for a sound, serial 0 for music.
    EXPECT_EQ(output.play(resources / "button_push.mp3", 0, 1.0f).channel, -1);
    EXPECT_EQ(output.playMusic(resources / "whales_surf.mp3", 0, 1.0f).serial, 0u);
    const std::string said = ::testing::internal::GetCapturedStderr();
    // rfind from position 0 matches only at the very start, so it tests for a prefix. The search
    // from position 1 then skips that first "audio:" and finds a second message if the two failed
    // calls printed one each.
    EXPECT_EQ(said.rfind("audio: cannot open the sound device: ", 0), 0u) << said;
    EXPECT_EQ(said.find("audio:", 1), std::string::npos) << "said more than once: " << said;
    EXPECT_FALSE(output.isOpen());
    EXPECT_FALSE(output.isMixerLoaded());
    EXPECT_FALSE(isMapped("libSDL2_mixer"));
    // SDL's audio goes at once, and later sounds stay silent without
    // starting it again or saying anything more.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    loop.advanceBy(10);
    ::testing::internal::CaptureStderr();
    // The time that passed must not bring a new attempt: the failure holds for this output.
    EXPECT_EQ(output.play(resources / "button_push.mp3", 0, 1.0f).channel, -1);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // The environment outlasts the test, so the file name is taken out again. The driver needs no
    // such step, as SetUp overwrites it for the next test.
    unsetenv("SDL_DISKAUDIOFILE");
}

TEST_F(DummyAudio, ALSAsOwnLinesAboutAMissingDeviceAreNotPrinted) {
    // ALSA with a configuration that names no device: its open fails, and
    // ALSA would say so in a line of its own on every try.
    const std::filesystem::path config = std::filesystem::temp_directory_path() / "zvp-no-devices.conf";
    { std::ofstream(config) << "\n"; }
    SDL_setenv("SDL_AUDIODRIVER", "alsa", 1);
    SDL_setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    AudioOutput output(loop, true);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(output.play(resources / "button_push.mp3", 0, 1.0f).channel, -1);
    // Played twice, since a single try could not show that the message is not repeated.
    EXPECT_EQ(output.play(resources / "button_push.mp3", 0, 1.0f).channel, -1);
    const std::string said = ::testing::internal::GetCapturedStderr();
    // "ALSA lib" begins the lines that ALSA's default error handler prints.
    EXPECT_EQ(said.find("ALSA lib"), std::string::npos) << said;
    EXPECT_EQ(said.rfind("audio: cannot open the sound device: ", 0), 0u) << said;
    EXPECT_EQ(said.find("audio:", 1), std::string::npos) << "said more than once: " << said;
    unsetenv("ALSA_CONFIG_PATH");
    std::filesystem::remove(config);
}

TEST_F(DummyAudio, AMissingFileOrADisabledOutputPlaysNothing) {
    AudioOutput enabled(loop, true);
    EXPECT_EQ(enabled.play(resources / "no_such_sound.mp3", 0, 1.0f).channel, -1);
    EXPECT_EQ(enabled.playMusic(resources / "no_such_song.mp3", 0, 1.0f).serial, 0u);
    // The files given to this output exist, so only the false passed here can keep it silent.
    AudioOutput headless(loop, false);
    EXPECT_EQ(headless.play(resources / "button_push.mp3", 0, 1.0f).channel, -1);
    EXPECT_EQ(headless.playMusic(resources / "whales_surf.mp3", 0, 1.0f).serial, 0u);
    EXPECT_FALSE(headless.isOpen());
}
