#include "platform/media/AudioSession.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace zvp;

// The category reaches the sound server as the stream's role through SDL's
// hint, never through the environment, which other threads may be reading.
TEST(AudioSession, TheCategoryBecomesTheStreamRoleAndLeavesTheEnvironment) {
    unsetenv("PULSE_PROP");
    AudioSession session("/nonexistent");
    const struct {
        AudioSession::Category category;
        const char* role;
    } cases[] = {{AudioSession::Category::Ambient, "Notification"},
                 {AudioSession::Category::MediaPlayback, "Music"}};
    for (const auto& c : cases) {
        session.setCategory(c.category);
        EXPECT_EQ(session.category(), c.category);
        const char* role = SDL_GetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE);
        EXPECT_EQ(std::string(role ? role : "<none>"), c.role);
    }
    const char* name = SDL_GetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME);
    EXPECT_EQ(std::string(name ? name : "<none>"), "Zelvora Pro");
    EXPECT_EQ(std::getenv("PULSE_PROP"), nullptr);
}
