/*
 * Checks which skin references count as usable, first by calling the check on a table of paths,
 * then by starting the app on a store that holds a refused one.
 */
#include "AppFixture.h"

#include "app/SettingsKeys.h"
#include "app/SkinReference.h"

#include <gtest/gtest.h>

using namespace zvp;
using zvp::testing::AppFixture;

TEST(SkinReference, OnlyResourceNamesAndThemesDirectlyInDocumentsAreShown) {
    const std::filesystem::path documents = "/home/u/.local/share/zelvora-pro/Documents";
    // The "/./" row names the same file as the accepted IMAGE_0001.PNG row yet is refused:
    // resolving to a place inside Documents is not enough.
    const struct {
        const char* reference;
        bool usable;
    } cases[] = {
        {"neon_green_skin.png", true},
        {"", true},  // no skin: an absent key shows none
        {"/home/u/.local/share/zelvora-pro/Documents/IMAGE_0001.PNG", true},
        {"/home/u/.local/share/zelvora-pro/Documents/../settings.sqlite", false},
        {"/home/u/.local/share/zelvora-pro/Documents/./IMAGE_0001.PNG", false},
        {"/home/u/.local/share/zelvora-pro/Documents/sub/IMAGE_0001.PNG", false},
        {"/home/u/.local/share/zelvora-pro/Documents/", false},
        {"/home/u/.local/share/zelvora-pro/Documents", false},
        {"/home/u/Pictures/holiday.png", false},
        {"/dev/zero", false},
        {"/", false},
        {"../../../../etc/passwd", false},
        {"skins/blue_skin.png", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isUsableSkinReference(c.reference, documents), c.usable) << c.reference;
}

// A store edited to show a file from elsewhere: the start shows the
// first-launch skin instead, and writes nothing back.
TEST_F(AppFixture, AStoredSkinOutsideDocumentsIsReplacedByTheFirstLaunchSkin) {
    // This start writes the current layout version; without it the next start would reset the
    // settings, and the skin stored below would be overwritten instead of judged.
    start();
    // The second text begins with the Documents path but climbs out, to x.png in the home
    // directory itself.
    for (const std::string& skin : {std::string("/dev/zero"), paths.home.string() + "/Documents/../x.png",
                                    std::string("../../etc/passwd")}) {
        SCOPED_TRACE(skin);
        store->setObject(skin, key::skinFileInUse);
        ASSERT_TRUE(store->synchronize());
        auto& c = start();
        EXPECT_EQ(c.skinFileInUse, "neon_green_skin.png");
        EXPECT_EQ(store->stringForKey(key::skinFileInUse), skin);
    }
}
