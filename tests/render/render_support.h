// Hand-made frames for the renderer tests: a camera showing world 0..16 x 0..9 (y up) on a
// 160 x 90 canvas, so one world unit is 10 pixels.
#pragma once

#include <functional>
#include <string>

#include "platform/assets.h"
#include "platform/draw_list.h"
#include "platform/render/bitmap.h"

namespace rt {

constexpr int kWidth = 160, kHeight = 90;

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// The colours the tests draw with, and the pixels they give.
inline const eng::Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1},
    kBlack{0, 0, 0, 1};
inline const Rgba kRedPx{255, 0, 0, 255}, kGreenPx{0, 255, 0, 255}, kBluePx{0, 0, 255, 255},
    kWhitePx{255, 255, 255, 255}, kBlackPx{0, 0, 0, 255};

eng::DrawList makeList(eng::Color clear = {0, 0, 0, 1});

// A picture made at run time, coloured pixel by pixel (x right, y down from the top row).
eng::Sprite addPixels(eng::Assets& assets, int w, int h, const std::function<eng::Color(int x, int y)>& color);
eng::Sprite addSolid(eng::Assets& assets, eng::Color color, int w = 4, int h = 4);
eng::Sprite addFile(eng::Assets& assets, const std::string& path, int pixelWidth = 0, int pixelHeight = 0);

// The unit square onto the world rectangle at `min` of `size`, turned about its centre.
eng::Affine2 placeRect(eng::Vec2 min, eng::Vec2 size, float rotationDeg = 0);
eng::DrawItem spriteItem(eng::Sprite sprite, eng::Vec2 min, eng::Vec2 size, float rotationDeg = 0,
                         eng::Color color = {});

// Straight colour of the canvas pixel that covers world point p.
Rgba at(const eng::Bitmap& frame, eng::Vec2 p);
Rgba pixel(const eng::Bitmap& frame, int x, int y);

std::string fixture(const std::string& name);   // tests/render/fixtures/<name>
std::string scratchDir(const std::string& name);  // an empty folder under the build tree

}  // namespace rt

#include <gtest/gtest.h>

namespace rt {
// Each channel within `tolerance` of the expected one.
::testing::AssertionResult closeTo(Rgba actual, Rgba expected, int tolerance = 2);
}  // namespace rt
