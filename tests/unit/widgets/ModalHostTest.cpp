/*
 * Checks how the modal host slides a screen over its layer, replaces it and takes it away. The
 * host puts each screen in a holder view and moves the holder, so the tests measure the holder's
 * drawn position while virtual time advances. The presented name changes at once, whereas a
 * dismissed screen stays in the layer until its slide ends.
 */
#include "platform/ui/ModalHost.h"
#include "platform/ui/Slider.h"

#include "WidgetTestSupport.h"

using namespace zvp;
using namespace zvp::test;

namespace {

struct Modal : WidgetFixture {
    std::shared_ptr<View> layer = makeLayer();
    std::shared_ptr<View> songs = std::make_shared<View>();
    ModalHost& host = ui.modals;

    void SetUp() override { host.setHost(layer); }
    bool shown(const View& screen) const { return screen.isDescendantOf(*layer); }
    // Where the screen's top edge is drawn now.
    float drawnTop(const View& screen) {
        // Brings the drawn values up to the loop's current time. While the holder is animating its
        // presentation holds them, otherwise its own centre does. A centre at 720 with a height of
        // 480 gives a top of 720 - 240 = 480, just below the canvas.
        animator.updatePresentation();
        const View& holder = *screen.superview();
        const float centreY = holder.presentation() ? holder.presentation()->center.y : holder.center().y;
        return centreY - holder.bounds().height / 2;
    }
};

}  // namespace

TEST_F(Modal, AnimatedScreenSlidesUpAndDownAgain) {
    host.present(songs, "songPicker", true);
    EXPECT_EQ(host.presentedName(), "songPicker");
    EXPECT_EQ(songs->frame(), (Rect{0, 0, 320, 480}));
    EXPECT_FLOAT_EQ(drawnTop(*songs), 480);
    loop.advanceBy(ModalHost::kSlideSeconds / 2);
    EXPECT_GT(drawnTop(*songs), 0);
    EXPECT_LT(drawnTop(*songs), 480);
    settle();
    EXPECT_FLOAT_EQ(drawnTop(*songs), 0);

    host.dismiss(true);
    EXPECT_EQ(host.presentedName(), "");
    EXPECT_TRUE(shown(*songs)) << "still sliding away";
    loop.advanceBy(ModalHost::kSlideSeconds / 2);
    EXPECT_GT(drawnTop(*songs), 0);
    settle();
    EXPECT_FALSE(shown(*songs));
    EXPECT_TRUE(layer->subviews().empty());
}

TEST_F(Modal, PresentingReplacesTheScreenUpAndDismissWithoutOneDoesNothing) {
    host.dismiss(true);
    host.dismiss(false);
    auto photos = std::make_shared<View>();
    host.present(songs, "songPicker", true);
    host.present(photos, "photoPicker", false);
    EXPECT_EQ(host.presentedName(), "photoPicker");
    EXPECT_FALSE(shown(*songs));
    EXPECT_TRUE(shown(*photos));
    settle();  // the replaced screen's slide must not come back to life
    EXPECT_FALSE(shown(*songs));
    EXPECT_EQ(layer->subviews().size(), 1u);

    host.dismiss(true);
    // The end of the photos' slide must remove only the photos, not the screen presented
    // meanwhile.
    host.present(songs, "songPicker", false);  // while photos slides away
    settle();
    EXPECT_FALSE(shown(*photos));
    EXPECT_TRUE(shown(*songs));
    host.dismiss(false);
    EXPECT_TRUE(layer->subviews().empty());
}

TEST_F(Modal, TheScreenKeepsTouchesFromTheViewsBelowButItsWidgetsGetTheirs) {
    auto volume = std::make_shared<Slider>(Rect{20, 100, 280, 30});
    songs->addSubview(volume);
    host.present(songs, "songPicker", false);
    // A point where the songs screen has no widget: some view in the layer must still take the
    // touch.
    View* target = touchTarget(*layer, {300, 400});
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->isDescendantOf(*layer));
    EXPECT_EQ(touchTarget(*layer, {150, 115}), volume.get());
}
