// The surround beside a picture in a window of another shape: which bands there are and
// where, and that each carries on its own edge strip of a rendered frame, blurred and
// darkened outward.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/render/software_renderer.h"
#include "platform/render/surround.h"
#include "render_support.h"

namespace {

using namespace eng;
using rt::Rgba;

constexpr int kFrameW = 320, kFrameH = 180;  // 20 pixels per world unit; cells of 2 pixels

const SurroundBand* bandOn(const std::vector<SurroundBand>& bands, SurroundSide side) {
    for (const SurroundBand& b : bands)
        if (b.side == side) return &b;
    return nullptr;
}

struct SurroundTest : ::testing::Test {
    Assets assets;
    DrawList list = rt::makeList({0.5f, 0.5f, 0.5f, 1});
    SoftwareRenderer renderer;

    // A world rectangle (16 x 9 units in all) of one colour.
    void paint(Vec2 min, Vec2 size, Color c) { list.items.push_back(rt::spriteItem(rt::addSolid(assets, c), min, size)); }
    const Bitmap& frame() { return renderer.render(list, assets, kFrameW, kFrameH); }
};

TEST_F(SurroundTest, BandsFillWhatTheViewLeavesOver) {
    struct Case {
        const char* what;
        Vec2 output;
        OutputBox view;
        std::vector<std::pair<SurroundSide, OutputBox>> bands;  // side and place
    };
    const Case cases[] = {
        {"wider: left and right", {480, 180}, {80, 0, 320, 180},
         {{SurroundSide::Left, {0, 0, 81, 180}}, {SurroundSide::Right, {399, 0, 81, 180}}}},
        {"a fractional edge", {400, 180}, {39.5f, 0, 320, 180},
         {{SurroundSide::Left, {0, 0, 40.5f, 180}}, {SurroundSide::Right, {358.5f, 0, 41.5f, 180}}}},
        {"taller: above and below", {320, 300}, {0, 60, 320, 180},
         {{SurroundSide::Top, {0, 0, 320, 61}}, {SurroundSide::Bottom, {0, 239, 320, 61}}}},
        {"the view fills the output", {320, 180}, {0, 0, 320, 180}, {}},
        {"less than a pixel over", {320.8f, 180}, {0.4f, 0, 320, 180}, {}},
        {"an output without area", {0, 180}, {80, 0, 320, 180}, {}},
        {"a view without area", {480, 180}, {80, 0, 0, 180}, {}},
    };
    paint({0, 0}, {16, 9}, rt::kRed);
    std::vector<SurroundBand> bands;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        buildSurround(frame(), c.view, c.output, bands);
        ASSERT_EQ(bands.size(), c.bands.size());
        for (const auto& [side, place] : c.bands) {
            const SurroundBand* b = bandOn(bands, side);
            ASSERT_TRUE(b);
            EXPECT_FLOAT_EQ(b->place.x, place.x);
            EXPECT_FLOAT_EQ(b->place.y, place.y);
            EXPECT_FLOAT_EQ(b->place.width, place.width);
            EXPECT_FLOAT_EQ(b->place.height, place.height);
            EXPECT_TRUE(b->cells.opaque);
        }
    }
    buildSurround(Bitmap{}, {80, 0, 320, 180}, {480, 180}, bands);  // no frame drawn
    EXPECT_TRUE(bands.empty());
}

// Each side shows its own edge: the outermost strip mirrored next to the picture, its
// deepest cells stretched on to the window's edge, and nothing from deeper in the picture.
TEST_F(SurroundTest, EachSideCarriesOnItsOwnEdgeStrip) {
    paint({0, 0}, {16, 9}, rt::kWhite);  // the picture's inside, never beside it
    // Inward from each edge: 2 pixels of one colour, then 2 of another (the strip is 2 cells
    // of 2 pixels deep).
    paint({0, 0}, {0.1f, 9}, rt::kGreen);
    paint({0.1f, 0}, {0.1f, 9}, rt::kBlue);
    paint({15.9f, 0}, {0.1f, 9}, rt::kRed);
    paint({15.8f, 0}, {0.1f, 9}, rt::kGreen);
    std::vector<SurroundBand> bands;
    buildSurround(frame(), {40, 0, 320, 180}, {400, 180}, bands);  // bars of 40 pixels
    const SurroundBand* left = bandOn(bands, SurroundSide::Left);
    const SurroundBand* right = bandOn(bands, SurroundSide::Right);
    ASSERT_TRUE(left && right);
    ASSERT_EQ(left->cells.width, 20);  // 40 pixels in cells of 2
    ASSERT_EQ(left->cells.height, 90);
    struct Probe {
        const char* what;
        const SurroundBand* band;
        int cellX;  // column of cells, from the band's left
        Rgba pure;  // the colour carried on, before darkening
    };
    const Probe probes[] = {
        {"left, next to the picture", left, 19, rt::kGreenPx},
        {"left, the strip's deeper cell", left, 18, rt::kBluePx},
        {"left, further out", left, 10, rt::kBluePx},
        {"left, at the window's edge", left, 0, rt::kBluePx},
        {"right, next to the picture", right, 0, rt::kRedPx},
        {"right, the strip's deeper cell", right, 1, rt::kGreenPx},
        {"right, at the window's edge", right, 19, rt::kGreenPx},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        for (const int y : {0, 45, 89}) {
            const Rgba got = rt::pixel(p.band->cells, p.cellX, y);
            // The carried-on colour, darkened within the surround's range and no further.
            for (const auto& [g, want] : {std::pair{got.r, p.pure.r}, {got.g, p.pure.g}, {got.b, p.pure.b}}) {
                EXPECT_GE(g, int(want * kSurroundFar) - 1);
                EXPECT_LE(g, int(want * kSurroundNear) + 1);
            }
        }
    }
}

TEST_F(SurroundTest, AboveAndBelowCarryOnTheTopAndBottomEdges) {
    paint({0, 0}, {16, 9}, rt::kBlue);
    paint({0, 8.5f}, {16, 0.5f}, rt::kGreen);  // the top 10 rows
    paint({0, 0}, {16, 0.5f}, rt::kRed);       // the bottom 10 rows
    std::vector<SurroundBand> bands;
    buildSurround(frame(), {0, 20, 320, 180}, {320, 220}, bands);
    const SurroundBand* top = bandOn(bands, SurroundSide::Top);
    const SurroundBand* bottom = bandOn(bands, SurroundSide::Bottom);
    ASSERT_TRUE(top && bottom);
    ASSERT_EQ(top->cells.width, 160);
    ASSERT_EQ(top->cells.height, 10);
    const Rgba nearTop = rt::pixel(top->cells, 80, 9), nearBottom = rt::pixel(bottom->cells, 80, 0);
    EXPECT_GT(nearTop.g, 100);
    EXPECT_EQ(nearTop.r + nearTop.b, 0);
    EXPECT_GT(nearBottom.r, 100);
    EXPECT_EQ(nearBottom.g + nearBottom.b, 0);
}

// Fine detail at the edge is averaged away (the surround is no second playfield), the same
// art darkens step by step outward, and a shape at the edge spreads the further out it is
// carried.
TEST_F(SurroundTest, TheSurroundIsSoftenedAndDarkensOutward) {
    // A one-pixel checkerboard of black and white along the whole left edge.
    list.items.push_back(rt::spriteItem(
        rt::addPixels(assets, kFrameW, kFrameH, [](int x, int y) { return (x + y) % 2 ? rt::kWhite : rt::kBlack; }),
        {0, 0}, {16, 9}));
    std::vector<SurroundBand> bands;
    buildSurround(frame(), {60, 0, 320, 180}, {380, 180}, bands);
    const SurroundBand* left = bandOn(bands, SurroundSide::Left);
    ASSERT_TRUE(left);
    int last = 256;
    for (int x = left->cells.width - 1; x >= 0; --x) {
        const Rgba a = rt::pixel(left->cells, x, 10), b = rt::pixel(left->cells, x, 11);
        SCOPED_TRACE(testing::Message() << "cell column " << x);
        EXPECT_NEAR(a.r, b.r, 1);  // neighbouring cells alike: no checkerboard left
        EXPECT_EQ(a.r, a.g);
        EXPECT_GT(a.r, 40);  // grey, not black
        EXPECT_LE(a.r, last);
        last = a.r;
    }
    EXPECT_LT(rt::pixel(left->cells, 0, 10).r, rt::pixel(left->cells, left->cells.width - 1, 10).r);
}

TEST_F(SurroundTest, AShapeAtTheEdgeSpreadsFurtherOut) {
    paint({0, 0}, {16, 9}, rt::kBlue);
    paint({0, 4.3f}, {16, 0.5f}, rt::kRed);  // rows 84..93 across the middle
    std::vector<SurroundBand> bands;
    buildSurround(frame(), {60, 0, 320, 180}, {380, 180}, bands);
    const SurroundBand* left = bandOn(bands, SurroundSide::Left);
    ASSERT_TRUE(left);
    // Along each column of cells: how many rows show the stripe, and how strongly.
    const auto spread = [&](int x) {
        int rows = 0, peak = 0;
        for (int y = 0; y < left->cells.height; ++y) {
            const Rgba c = rt::pixel(left->cells, x, y);
            rows += c.r > 8;
            peak = std::max(peak, c.r);
        }
        return std::pair{rows, peak};
    };
    const auto [nearRows, nearPeak] = spread(left->cells.width - 1);
    const auto [farRows, farPeak] = spread(0);
    EXPECT_EQ(nearRows, 5);  // 10 rows in cells of 2: as sharp as the cells
    EXPECT_GT(farRows, 3 * nearRows);
    EXPECT_LT(farPeak, nearPeak / 2);
    EXPECT_GT(farPeak, 0);
}

// The frame may be drawn smaller than its view (a huge screen), and a bar may be deeper than
// the picture is wide: the band still covers its bar with its own edge.
TEST_F(SurroundTest, FramesSmallerThanTheirViewAndBarsDeeperThanThePicture) {
    paint({0, 0}, {16, 9}, rt::kBlue);
    paint({0, 0}, {0.5f, 9}, rt::kGreen);    // the first 10 columns
    paint({15.5f, 0}, {0.5f, 9}, rt::kRed);  // the last 10 columns
    std::vector<SurroundBand> bands;
    // Shown twice its size: 160 output pixels beside it are 80 frame pixels, 40 cells.
    buildSurround(frame(), {160, 0, 640, 360}, {960, 360}, bands);
    const SurroundBand* left = bandOn(bands, SurroundSide::Left);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->cells.width, 40);
    for (const int x : {0, 39}) {
        const Rgba c = rt::pixel(left->cells, x, 45);
        EXPECT_GT(c.g, 100);
        EXPECT_EQ(c.r + c.b, 0);
    }

    // 400 pixels beside a picture 320 wide: its own edge all the way out.
    buildSurround(frame(), {400, 0, 320, 180}, {1120, 180}, bands);
    left = bandOn(bands, SurroundSide::Left);
    const SurroundBand* right = bandOn(bands, SurroundSide::Right);
    ASSERT_TRUE(left && right);
    ASSERT_EQ(left->cells.width, 200);
    EXPECT_GT(rt::pixel(left->cells, 0, 45).g, 100);
    EXPECT_EQ(rt::pixel(left->cells, 0, 45).r, 0);
    EXPECT_GT(rt::pixel(right->cells, 199, 45).r, 100);
}

}  // namespace
