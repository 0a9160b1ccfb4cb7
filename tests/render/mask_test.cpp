// Masks: an item that names masks shows only where one of their pictures is opaque enough.
#include <gtest/gtest.h>

#include "platform/render/software_renderer.h"
#include "render_support.h"

namespace {

using namespace eng;
using rt::at;
using rt::closeTo;
using rt::Rgba;
using namespace rt;  // the test colours


struct MaskTest : ::testing::Test {
    Assets assets;
    DrawList list = rt::makeList(kWhite);
    SoftwareRenderer renderer;
    const Bitmap& draw() { return renderer.render(list, assets, rt::kWidth, rt::kHeight); }

    int addMask(Sprite picture, Vec2 min, Vec2 size, float degrees = 0) {
        DrawMask m;
        m.sprite = picture;
        m.transform = rt::placeRect(min, size, degrees);
        list.masks.push_back(m);
        return int(list.masks.size()) - 1;
    }
    DrawItem fullScreen(Color c, std::vector<int> masks) {
        DrawItem item = rt::spriteItem(rt::addSolid(assets, c), {0, 0}, {16, 9});
        item.masks = std::move(masks);
        return item;
    }
};

// Opaque on its left half, clear on its right half.
Sprite leftHalf(Assets& assets) {
    return rt::addPixels(assets, 10, 10, [](int x, int) { return Color{0, 0, 0, x < 5 ? 1.0f : 0.0f}; });
}

TEST_F(MaskTest, HidesTheOutsideOnlyForItemsThatNameIt) {
    const int mask = addMask(leftHalf(assets), {4, 2}, {4, 4});  // opaque over world 4..6 x 2..6
    DrawItem other = rt::spriteItem(rt::addSolid(assets, kBlue), {10, 2}, {4, 4});
    list.items = {fullScreen(kRed, {mask}), other};
    const Bitmap& f = draw();
    EXPECT_TRUE(closeTo(at(f, {5, 4}), kRedPx, 0)) << "inside the opaque half";
    EXPECT_TRUE(closeTo(at(f, {7, 4}), kWhitePx, 0)) << "inside the quad but where the mask is clear";
    EXPECT_TRUE(closeTo(at(f, {1, 1}), kWhitePx, 0)) << "outside the mask";
    EXPECT_TRUE(closeTo(at(f, {5, 7}), kWhitePx, 0)) << "above the mask";
    EXPECT_TRUE(closeTo(at(f, {12, 4}), kBluePx, 0)) << "an item without masks draws whole";
}

TEST_F(MaskTest, AlphaCutOffDecidesVisibility) {
    struct Case {
        float maskAlpha;
        bool visible;
    };
    const Case cases[] = {{0.0f, false}, {0.1f, false}, {0.19f, false}, {0.25f, true}, {0.6f, true}, {1.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask alpha " << c.maskAlpha);
        list.masks.clear();
        const int mask = addMask(rt::addSolid(assets, {0, 0, 0, c.maskAlpha}), {4, 2}, {4, 4});
        list.items = {fullScreen(kRed, {mask})};
        const Bitmap& f = draw();
        EXPECT_TRUE(closeTo(at(f, {6, 4}), c.visible ? kRedPx : kWhitePx, 0));
        EXPECT_TRUE(closeTo(at(f, {10, 4}), kWhitePx, 0));
    }
}

TEST_F(MaskTest, SeveralMasksShowTheirUnion) {
    const Sprite solid = rt::addSolid(assets, {0, 0, 0, 1});
    const int left = addMask(solid, {1, 1}, {3, 3});
    const int right = addMask(solid, {10, 5}, {3, 3});
    struct Case {
        std::vector<int> masks;
        bool inLeft, inRight;
    };
    const Case cases[] = {{{left, right}, true, true}, {{right, left}, true, true}, {{right}, false, true},
                          {{left}, true, false}, {{left, left}, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.masks.size() << " masks, first " << c.masks[0]);
        list.items = {fullScreen(kRed, c.masks)};
        const Bitmap& f = draw();
        EXPECT_TRUE(closeTo(at(f, {2.5f, 2.5f}), c.inLeft ? kRedPx : kWhitePx, 0));
        EXPECT_TRUE(closeTo(at(f, {11.5f, 6.5f}), c.inRight ? kRedPx : kWhitePx, 0));
        EXPECT_TRUE(closeTo(at(f, {7, 4}), kWhitePx, 0)) << "between the masks";
    }
}

TEST_F(MaskTest, ItemsWithDifferentMaskSetsInOneFrame) {
    // Puzzle pieces: one picture shown through two piece-shaped masks, each piece its own item.
    const Sprite solid = rt::addSolid(assets, {0, 0, 0, 1});
    const int a = addMask(solid, {2, 2}, {2, 2});
    const int b = addMask(solid, {6, 2}, {2, 2});
    list.items = {fullScreen(kRed, {a}), fullScreen(kBlue, {b})};
    const Bitmap& f = draw();
    EXPECT_TRUE(closeTo(at(f, {3, 3}), kRedPx, 0));
    EXPECT_TRUE(closeTo(at(f, {7, 3}), kBluePx, 0));
    EXPECT_TRUE(closeTo(at(f, {5, 3}), kWhitePx, 0));
}

TEST_F(MaskTest, FollowsTheMaskTransform) {
    // The opaque left half, turned by 90 degrees, becomes the bottom half.
    const int mask = addMask(leftHalf(assets), {4, 2}, {4, 4}, 90);
    list.items = {fullScreen(kRed, {mask})};
    const Bitmap& f = draw();
    EXPECT_TRUE(closeTo(at(f, {6, 3}), kRedPx, 0));
    EXPECT_TRUE(closeTo(at(f, {6, 5}), kWhitePx, 0));
    EXPECT_TRUE(closeTo(at(f, {5, 4.5f}), kWhitePx, 0)) << "the old left half, upper part";
}

TEST_F(MaskTest, SvgMaskCutsItsShape) {
    const int mask = addMask(rt::addFile(assets, rt::fixture("disc.svg"), 10, 10), {4, 1}, {6, 6});
    list.items = {fullScreen(kRed, {mask})};
    const Bitmap& f = draw();
    EXPECT_TRUE(closeTo(at(f, {7, 4}), kRedPx, 0)) << "the disc's centre";
    EXPECT_TRUE(closeTo(at(f, {4.3f, 1.3f}), kWhitePx, 0)) << "a corner of the square, outside the disc";
    EXPECT_TRUE(closeTo(at(f, {9.7f, 6.7f}), kWhitePx, 0));
}

TEST_F(MaskTest, MaskOffTheCanvasHidesEverything) {
    const int mask = addMask(rt::addSolid(assets, {0, 0, 0, 1}), {30, 30}, {2, 2});
    list.items = {fullScreen(kRed, {mask})};
    const Bitmap& f = draw();
    for (uint32_t px : f.pixels) ASSERT_EQ(px, premultipliedPixel(kWhite));
}

TEST_F(MaskTest, MaskedItemStillBlends) {
    const int mask = addMask(rt::addSolid(assets, {0, 0, 0, 1}), {4, 2}, {4, 4});
    DrawItem item = fullScreen({0, 0, 0, 1}, {mask});
    item.color = {1, 1, 1, 0.5f};
    list.items = {item};
    const Bitmap& f = draw();
    EXPECT_TRUE(closeTo(at(f, {6, 4}), {128, 128, 128, 255}));
    EXPECT_TRUE(closeTo(at(f, {10, 4}), kWhitePx, 0));
}

}  // namespace
