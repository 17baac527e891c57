#include "platform/ui/View.h"
#include "platform/ui/ViewTree.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zvp;

namespace {
void expectPoint(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
}
}  // namespace

TEST(ViewGeometry, AnchorChangeKeepsThePositionSoTheFrameMoves) {
    View filler(Rect{163, 3, 260, 215});
    EXPECT_EQ(filler.center(), (Point{293, 110.5f}));
    filler.setAnchorPoint({1, 0.5f});
    EXPECT_EQ(filler.center(), (Point{293, 110.5f}));
    EXPECT_EQ(filler.frame(), (Rect{33, 3, 260, 215}));
    // A horizontal scale now shrinks it towards its right edge.
    filler.setTransform(AffineTransform::scale(0.5f, 1));
    EXPECT_FLOAT_EQ(filler.frame().minX(), 163);
    EXPECT_FLOAT_EQ(filler.frame().maxX(), 293);
}

TEST(ViewGeometry, FrameCenterAndBoundsFollowEachOther) {
    View v(Rect{10, 20, 100, 50});
    EXPECT_EQ(v.center(), (Point{60, 45}));
    EXPECT_EQ(v.bounds(), (Rect{0, 0, 100, 50}));
    v.setCenter({0, 0});
    EXPECT_EQ(v.frame(), (Rect{-50, -25, 100, 50}));
    v.setBounds({30, 40, 20, 10});  // the origin scrolls the content, the size resizes around the centre
    EXPECT_EQ(v.frame(), (Rect{-10, -5, 20, 10}));
    v.setTransform(AffineTransform::scale(2, 3));
    EXPECT_EQ(v.frame(), (Rect{-20, -15, 40, 30}));
}

TEST(ViewGeometry, PointConversionHonoursBoundsOriginTransformAndAnchor) {
    auto root = std::make_shared<View>(Rect{0, 0, 320, 480});
    auto scroller = std::make_shared<View>(Rect{0, 100, 320, 200});
    scroller->setBounds({640, 0, 320, 200});  // third page shown
    auto page = std::make_shared<View>(Rect{640, 0, 320, 200});
    auto zoomed = std::make_shared<View>(Rect{100, 50, 20, 20});
    zoomed->setTransform(AffineTransform::scale(2, 2));
    root->addSubview(scroller);
    scroller->addSubview(page);
    page->addSubview(zoomed);

    // Page point (0, 0) sits at the scroller's left edge.
    expectPoint(convertFromTreeTop(*page, {0, 100}), {0, 0});
    // The zoomed view's centre (110, 60 on the page) stays put; its corners double.
    expectPoint(convertFromTreeTop(*zoomed, {110, 160}), {10, 10});
    expectPoint(convertFromTreeTop(*zoomed, {90, 140}), {0, 0});
    for (Point p : {Point{0, 0}, Point{5, 17}, Point{20, 20}})
        expectPoint(zoomed->convertFromSuperview(zoomed->convertToSuperview(p)), p);
}
