/*
 * Checks SoundPlayer and MusicPlayer on top of a shared AudioOutput, partly by what they play and
 * partly by the trace lines they print. Sound players each own their sound, while music players
 * share one stream in which the latest play replaces the one before. The trace reports the calls
 * made on a player, so it appears even when the output is disabled, but not when the player has no
 * file to play.
 */
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/MusicPlayer.h"
#include "platform/media/SoundPlayer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace zvp;

namespace {

const std::filesystem::path kResources{ZVP_TEST_RESOURCES};

// Members are built in this order because each one refers to the one before: the output needs the
// loop, and the loop needs the clock.
struct Players : ::testing::Test {
    void SetUp() override { SDL_setenv("SDL_AUDIODRIVER", "dummy", 1); }
    VirtualClock clock{0};
    RunLoop loop{clock};
    AudioOutput output{loop, true};

    // What the calls print with --trace.
    template <typename Calls>
    std::string traced(Calls calls) {
        trace::setEnabled(true);
        ::testing::internal::CaptureStdout();
        // Tracing is on just for these calls, so a player set up before them adds no lines to the
        // compared text.
        calls();
        trace::setEnabled(false);
        return ::testing::internal::GetCapturedStdout();
    }
};

}  // namespace

TEST_F(Players, ASoundPlayerLoopsRestartsAndStopsOnlyItsOwnSound) {
    SoundPlayer alarm(output, kResources, "saxophone_cool_riff_1.mp3");
    SoundPlayer preview(output, kResources, "hound_dog_barking.mp3");
    ASSERT_TRUE(alarm.isLoaded());
    alarm.setNumberOfLoops(-1);
    alarm.setVolume(0.5f);
    preview.setNumberOfLoops(-1);

    const std::string lines = traced([&] {
        alarm.play();
        alarm.play();  // from the start again: still one sound
        preview.play();
        alarm.stop();
    });
    EXPECT_EQ(lines,
              "trace sound play saxophone_cool_riff_1.mp3\ntrace sound play saxophone_cool_riff_1.mp3\n"
              "trace sound play hound_dog_barking.mp3\ntrace sound stop saxophone_cool_riff_1.mp3\n");
    EXPECT_FALSE(alarm.isPlaying());
    EXPECT_TRUE(preview.isPlaying());
    // The alarm's sound has already ended, so this must not end the preview's.
    alarm.stop();  // a stale stop reaches nothing
    EXPECT_TRUE(preview.isPlaying());
    EXPECT_FLOAT_EQ(alarm.volume(), 0.5f);
    EXPECT_EQ(alarm.numberOfLoops(), -1);

    preview.stop();
    // Both sounds loop for ever, so the device can close only if the second play() ended the sound
    // of the first. One left behind would hold it open.
    loop.advanceBy(10);
    EXPECT_FALSE(output.isOpen()) << "a sound of the first play() was left playing";
}

TEST_F(Players, APlayerWithoutItsResourceStaysSilent) {
    SoundPlayer missing(output, kResources, "vibrate_only.mp3");
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_EQ(traced([&] {
                  missing.play();
                  missing.stop();
              }),
              "");
    EXPECT_FALSE(missing.isPlaying());
    // A player without its file must not even open the device.
    EXPECT_FALSE(output.isOpen());
}

TEST_F(Players, MusicPlayersShareTheOneStream) {
    MusicPlayer song(output), sample(output);
    song.setFile(kResources / "whales_surf.mp3");
    song.setNumberOfLoops(-1);
    sample.setFile(kResources / "church_bell_1.mp3");
    sample.setVolume(0.3f);
    const std::string lines = traced([&] {
        song.play();
        sample.play();
        // The sample has already replaced the song in the stream. The stop is still traced, but it
        // must leave the sample playing.
        song.stop();
    });
    EXPECT_EQ(lines, "trace music play whales_surf.mp3\ntrace music play church_bell_1.mp3\n"
                     "trace music stop whales_surf.mp3\n");
    EXPECT_FALSE(song.isPlaying());
    EXPECT_TRUE(sample.isPlaying()) << "stopping the music it replaced stopped it";
    sample.stop();
    EXPECT_FALSE(sample.isPlaying());

    // No file was set, so play() has nothing to name and traces nothing.
    MusicPlayer none(output);
    EXPECT_EQ(traced([&] { none.play(); }), "");
}

TEST(PlayersHeadless, TraceEveryPlayAndStopWithoutADevice) {
    VirtualClock clock{0};
    RunLoop loop{clock};
    AudioOutput headless(loop, false);
    SoundPlayer click(headless, kResources, "button_push.mp3");
    trace::setEnabled(true);
    ::testing::internal::CaptureStdout();
    click.play();
    click.stop();
    trace::setEnabled(false);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "trace sound play button_push.mp3\ntrace sound stop button_push.mp3\n");
    // The lines were printed although nothing could sound.
    EXPECT_FALSE(click.isPlaying());
}
