// Fitting the view into the window and window points to reference pixels.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/letterbox.h"

namespace {

using eng::Vec2;
using eng::desktop::fitView;
using eng::desktop::ViewBox;
using eng::desktop::windowToReference;

constexpr Vec2 kRef{1280, 720};

struct PointCase {
    Vec2 window;     // a point in the window, y down
    Vec2 reference;  // where it lands, origin bottom-left
};

struct FitCase {
    const char* what;
    Vec2 window;
    float match;
    ViewBox box;  // x, y, width, height, scale
    std::vector<PointCase> points;
};

TEST(Letterbox, FitsTheViewByTheMatchValue) {
    const FitCase cases[] = {
        {"same size", {1280, 720}, 0, {0, 0, 1280, 720, 1},
         {{{0, 0}, {0, 720}}, {{1280, 720}, {1280, 0}}, {{320, 540}, {320, 180}}}},
        {"same aspect, larger", {1920, 1080}, 1, {0, 0, 1920, 1080, 1.5f},
         {{{960, 540}, {640, 360}}, {{1920, 0}, {1280, 720}}}},
        {"taller window, width matched: bars above and below", {1280, 1024}, 0, {0, 152, 1280, 720, 1},
         {{{0, 152}, {0, 720}}, {{1280, 872}, {1280, 0}}, {{640, 512}, {640, 360}},
          {{640, 10}, {640, 720}}, {{100, 1000}, {100, 0}}}},
        {"smaller window, width matched", {640, 720}, 0, {0, 180, 640, 360, 0.5f},
         {{{320, 360}, {640, 360}}, {{0, 180}, {0, 720}}}},
        {"wider window, height matched: bars at the sides", {2560, 720}, 1, {640, 0, 1280, 720, 1},
         {{{640, 0}, {0, 720}}, {{1920, 720}, {1280, 0}}, {{1280, 180}, {640, 540}},
          {{100, 360}, {0, 360}}, {{2500, 360}, {1280, 360}}}},
        {"wider window, width matched: top and bottom cut off", {2560, 720}, 0, {0, -360, 2560, 1440, 2},
         {{{0, 0}, {0, 540}}, {{1280, 360}, {640, 360}}, {{2560, 720}, {1280, 180}}}},
        {"taller window, height matched: sides cut off", {1280, 1024}, 1,
         {-270.2222f, 0, 1820.4445f, 1024, 1.4222222f},
         {{{0, 0}, {190, 720}}, {{1280, 1024}, {1090, 0}}, {{640, 512}, {640, 360}}}},
        {"half way between width and height", {1280, 1440}, 0.5f, {-265.0967f, 210.8831f, 1810.1934f, 1018.2338f, 1.4142135f},
         {{{640, 720}, {640, 360}}}},
        {"match above 1 counts as 1", {2560, 720}, 3, {640, 0, 1280, 720, 1}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ViewBox box = fitView(c.window, kRef, c.match);
        EXPECT_NEAR(box.x, c.box.x, 1e-3);
        EXPECT_NEAR(box.y, c.box.y, 1e-3);
        EXPECT_NEAR(box.width, c.box.width, 1e-3);
        EXPECT_NEAR(box.height, c.box.height, 1e-3);
        EXPECT_NEAR(box.scale, c.box.scale, 1e-5);
        for (const auto& p : c.points) {
            SCOPED_TRACE(testing::Message() << "window point " << p.window.x << "," << p.window.y);
            const auto ref = windowToReference(p.window, box, kRef);
            ASSERT_TRUE(ref);
            EXPECT_NEAR(ref->x, p.reference.x, 1e-2);
            EXPECT_NEAR(ref->y, p.reference.y, 1e-2);
        }
    }
}

TEST(Letterbox, AHighDensityScreenGivesTheSamePointsAsItsWindowSize) {
    // Drawing uses the output pixels, events the window's units; both must agree.
    const ViewBox window = fitView({1000, 700}, kRef, 1);
    const ViewBox output = fitView({2000, 1400}, kRef, 1);
    EXPECT_NEAR(output.x, 2 * window.x, 1e-3);
    EXPECT_NEAR(output.y, 2 * window.y, 1e-3);
    EXPECT_NEAR(output.width, 2 * window.width, 1e-3);
    EXPECT_NEAR(output.scale, 2 * window.scale, 1e-5);
}

TEST(Letterbox, NoAreaMeansNoView) {
    for (const Vec2 window : {Vec2{0, 720}, Vec2{1280, 0}, Vec2{-5, 10}}) {
        const ViewBox box = fitView(window, kRef, 0);
        EXPECT_TRUE(box.empty());
        EXPECT_FALSE(windowToReference({1, 1}, box, kRef));
    }
    EXPECT_TRUE(fitView({1280, 720}, {0, 0}, 0).empty());
}

}  // namespace
