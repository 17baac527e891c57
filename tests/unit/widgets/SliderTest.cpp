/*
 * Drives a slider both by direct calls and by a simulated finger, and checks its value, where its
 * thumb sits on the canvas and what its action heard. Before each test a fresh slider gets an
 * action that appends to a list, so the list's length tells reported changes from silent ones. One
 * formula turns a value into a canvas x, and it serves both to aim touches and to check the thumb.
 */
#include "platform/ui/Slider.h"

#include "WidgetTestSupport.h"

#include <vector>

using namespace zvp;
using namespace zvp::test;

namespace {

// The alarm volume slider: 140 points wide, 1 to 10, so the thumb's centre
// runs from x 87 + 14 to 87 + 126, 112 points for 9 steps.
struct Volume : ::testing::Test {
    std::shared_ptr<Slider> slider = std::make_shared<Slider>(Rect{87, 299, 140, 30});
    std::vector<float> heard;

    void SetUp() override {
        slider->setMinimumValue(1);
        slider->setMaximumValue(10);
        slider->setValue(5);
        slider->setAction([this](Slider& s) { heard.push_back(s.value()); });
    }
    // Value 5 lies at 87 + 14 + 4 / 9 * 112, about 150.8, and value 10 at 213.
    static float xOf(float value) { return 87 + 14 + (value - 1) / 9 * 112; }
    float thumbX() const { return centreOnCanvas(*slider->subviews().front()).x; }
};

}  // namespace

TEST_F(Volume, TheProgramsValuesAreKeptInRangeAndNotReported) {
    for (float value : {7.5f, 20.0f, -3.0f}) slider->setValue(value);
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EXPECT_FLOAT_EQ(thumbX(), xOf(1));
    slider->setValue(4);
    slider->setMinimumValue(6);  // a range that moves past the value takes it along
    EXPECT_FLOAT_EQ(slider->value(), 6);
    EXPECT_TRUE(heard.empty());

    Json dump = Json::object();
    slider->describe(dump);
    EXPECT_EQ(dump.dump(), Json::object().set("value", 6).set("min", 6).set("max", 10).dump());
}

TEST_F(Volume, DraggingTheThumbReportsEveryChange) {
    Finger finger(*slider);
    // The 3 points between finger and centre last through the drag, so the moves below add the
    // same 3 and land on 7 and 8.
    finger.down({xOf(5) + 3, 314});  // a little right of the thumb's centre
    EXPECT_TRUE(heard.empty()) << "catching the thumb is not a change";
    finger.moveTo({xOf(7) + 3, 314});
    finger.moveTo({xOf(8) + 3, 314});
    finger.moveTo({400, 314});  // far past the end
    finger.up();
    // One report for each of the three moves; the lift adds none.
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_NEAR(heard[0], 7, 1e-4);
    EXPECT_NEAR(heard[1], 8, 1e-4);
    EXPECT_FLOAT_EQ(slider->value(), 10);
    EXPECT_FLOAT_EQ(thumbX(), xOf(10));
}

TEST_F(Volume, TappingTheTrackBringsTheThumbThere) {
    Finger(*slider).tap({xOf(2), 314});
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(slider->value(), 2, 1e-4);
    EXPECT_NEAR(thumbX(), xOf(2), 1e-3);
}

TEST_F(Volume, WhenNotContinuousOnlyTheLiftIsReported) {
    slider->setContinuous(false);
    Finger finger(*slider);
    finger.down({xOf(5), 314});
    finger.moveTo({xOf(6), 314});
    finger.moveTo({xOf(9), 314});
    EXPECT_TRUE(heard.empty());
    finger.up();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0], 9, 1e-4);

    Finger(*slider).tap({xOf(9), 314});  // on the thumb, no change
    EXPECT_EQ(heard.size(), 1u);
}
