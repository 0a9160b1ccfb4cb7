#include "platform/web/canvas_view.h"

#include <gtest/gtest.h>

namespace eng::web {
namespace {

Camera referenceCamera() {
    Camera c;
    c.center = {0, 0};
    c.height = 10;
    c.aspect = 16.0f / 9;
    c.referenceResolution = {1280, 720};
    return c;
}

TEST(FitViewport, KeepsTheAspectAndCentresTheBars) {
    struct Case { float w, h; Viewport expected; };
    const Case cases[] = {
        {1280, 720, {0, 0, 1280, 720}},      // exact fit
        {1000, 720, {0, 78.75f, 1000, 562.5f}},  // too tall: bars above and below
        {2000, 720, {360, 0, 1280, 720}},    // too wide: bars left and right
        {0, 720, {0, 0, 0, 0}},              // no area
    };
    for (const Case& c : cases) {
        const Viewport v = fitViewport(c.w, c.h, 16.0f / 9);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_FLOAT_EQ(v.x, c.expected.x);
        EXPECT_FLOAT_EQ(v.y, c.expected.y);
        EXPECT_FLOAT_EQ(v.width, c.expected.width);
        EXPECT_FLOAT_EQ(v.height, c.expected.height);
    }
}

TEST(WorldToCanvas, MapsTheViewCornersWithYGoingDown) {
    Camera cam = referenceCamera();
    cam.center = {2, 1};  // the view is (2 - 8.89, 1 - 5) .. (2 + 8.89, 1 + 5)
    const Viewport vp{100, 50, 1280, 720};
    const Affine2 m = worldToCanvas(cam, vp);
    const Rect view = cam.viewRect();
    const Vec2 topLeft = m.apply({view.min.x, view.max.y});
    const Vec2 bottomRight = m.apply({view.max.x, view.min.y});
    EXPECT_NEAR(topLeft.x, 100, 1e-3);
    EXPECT_NEAR(topLeft.y, 50, 1e-3);
    EXPECT_NEAR(bottomRight.x, 1380, 1e-3);
    EXPECT_NEAR(bottomRight.y, 770, 1e-3);
    const Vec2 centre = m.apply(cam.center);
    EXPECT_NEAR(centre.x, 740, 1e-3);
    EXPECT_NEAR(centre.y, 410, 1e-3);
}

TEST(ClientToReference, CorrectsForCssScalingAndLetterBox) {
    const Camera cam = referenceCamera();
    struct Case {
        const char* what;
        Vec2 client, css, canvas, expected;
        bool inView;
    };
    const Case cases[] = {
        {"same size, top-left", {0, 0}, {1280, 720}, {1280, 720}, {0, 720}, true},
        {"same size, bottom-right", {1280, 720}, {1280, 720}, {1280, 720}, {1280, 0}, true},
        {"shown at half size", {320, 180}, {640, 360}, {1280, 720}, {640, 360}, true},
        {"high-density backing store", {160, 90}, {640, 360}, {2560, 1440}, {320, 540}, true},
        {"bars left and right: view's left edge", {360, 360}, {2000, 720}, {2000, 720}, {0, 360}, true},
        {"bars left and right: in the bar, clamped", {10, 360}, {2000, 720}, {2000, 720}, {0, 360}, false},
        {"bars left and right: right bar", {1990, 100}, {2000, 720}, {2000, 720}, {1280, 620}, false},
        {"bars above and below: view's top edge", {500, 78.75f}, {1000, 720}, {1000, 720}, {640, 720}, true},
        {"bars above and below: in the lower bar", {500, 700}, {1000, 720}, {1000, 720}, {640, 0}, false},
        {"bars above, CSS smaller than backing", {250, 39.375f}, {500, 360}, {1000, 720}, {640, 720}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto p = clientToReference(c.client, {c.css, c.canvas}, cam);
        ASSERT_TRUE(p.has_value());
        EXPECT_NEAR(p->position.x, c.expected.x, 1e-2);
        EXPECT_NEAR(p->position.y, c.expected.y, 1e-2);
        EXPECT_EQ(p->inView, c.inView);
    }
}

TEST(ClientToReference, NoneForAnElementWithoutArea) {
    const Camera cam = referenceCamera();
    EXPECT_FALSE(clientToReference({1, 1}, {{0, 0}, {1280, 720}}, cam).has_value());
    EXPECT_FALSE(clientToReference({1, 1}, {{1280, 720}, {0, 720}}, cam).has_value());
}

// 48 CSS px in reference pixels: a phone held sideways (844x390 CSS px, the view 693x390)
// needs 89 reference px for a finger; a large window needs fewer; bars do not count.
TEST(MinimumTarget, FortyEightCssPixelsInReferencePixels) {
    struct Case {
        Vec2 css;
        float expected;
    };
    const Case cases[] = {
        {{844, 390}, 48 * 720 / 390.0f},
        {{1280, 720}, 48},
        {{2560, 1440}, 24},
        {{390, 844}, 48 * 720 / (390 * 9 / 16.0f)},  // upright: bars above and below
        {{0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.css.x << "x" << c.css.y);
        EXPECT_NEAR(minimumTargetPixels({c.css, c.css * 2}, referenceCamera(), kMinimumTouchCss), c.expected, 1e-3);
    }
}

}  // namespace
}  // namespace eng::web
