// Pictures from files: SVG rasterised near the shown size and cached, PNG decoded, PNG
// written and read back, broken files reported and skipped.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/render/image_decode.h"
#include "platform/render/png_io.h"
#include "platform/render/software_renderer.h"
#include "render_support.h"

namespace {

using namespace eng;
using rt::at;
using rt::closeTo;
using rt::Rgba;
using namespace rt;  // the test colours


TEST(PictureCacheSteps, RoundsTheScaleUpToQuarterOctaves) {
    struct Case {
        float scale;
        int step;
    };
    const Case cases[] = {{1.0f, 0},  {1.001f, 1}, {1.18f, 1},  {1.2f, 2},   {2.0f, 4},  {0.5f, -4},
                          {0.45f, -4}, {0.3f, -6},  {1000, 16},  {0.0001f, -16}, {0, 0}, {-3, 0}};
    for (const Case& c : cases) EXPECT_EQ(PictureCache::svgStep(c.scale), c.step) << "scale " << c.scale;
}

struct PictureTest : ::testing::Test {
    Assets assets;
    DrawList list = rt::makeList();
    std::vector<std::string> logged;
    SoftwareRenderer renderer{[this](const std::string& m) { logged.push_back(m); }};
    const Bitmap& draw() { return renderer.render(list, assets, rt::kWidth, rt::kHeight); }
};

TEST_F(PictureTest, SvgDrawsItsShapesAtAnySize) {
    struct Case {
        Vec2 min, size;
        int pixelWidth, pixelHeight;  // 0: taken from the file
    };
    const Case cases[] = {{{2, 2}, {8, 4}, 20, 10}, {{1, 1}, {1, 0.5f}, 20, 10}, {{0, 0}, {16, 8}, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shown " << c.size.x << " wide");
        list.items = {rt::spriteItem(rt::addFile(assets, rt::fixture("two_halves.svg"), c.pixelWidth, c.pixelHeight),
                                     c.min, c.size)};
        const Bitmap& f = draw();
        const float y = c.min.y + c.size.y / 2;
        EXPECT_TRUE(closeTo(at(f, {c.min.x + c.size.x * 0.2f, y}), kRedPx, 3));
        EXPECT_TRUE(closeTo(at(f, {c.min.x + c.size.x * 0.8f, y}), kBluePx, 3));
        EXPECT_TRUE(closeTo(at(f, {c.min.x + c.size.x * 0.2f, c.min.y + c.size.y + 0.3f}), kBlackPx, 0));
    }
    EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(PictureTest, SvgRastersAreReusedWhileTheSizeChangesLittle) {
    const Sprite svg = rt::addFile(assets, rt::fixture("two_halves.svg"), 20, 10);
    auto showWidth = [&](float worldWidth) {
        list.items = {rt::spriteItem(svg, {0, 0}, {worldWidth, worldWidth / 2})};
        draw();
        return renderer.pictures().rasterisations();
    };
    // The file is 20 pixels wide; the canvas has 10 pixels per world unit.
    EXPECT_EQ(showWidth(8), 1);     // 80 pixels: a raster at 4 times its size
    EXPECT_EQ(showWidth(8), 1);     // the same size again
    EXPECT_EQ(showWidth(7.8f), 1);  // a little smaller: the same step
    EXPECT_EQ(showWidth(5), 1);     // smaller, within twice: the raster serves
    EXPECT_EQ(showWidth(3), 2);     // much smaller: a new, smaller raster
    EXPECT_EQ(showWidth(12), 3);    // larger than any raster
    EXPECT_EQ(showWidth(8), 3);     // back to a size that has its raster
    EXPECT_EQ(showWidth(2.5f), 3);  // just under the small raster's size
}

TEST_F(PictureTest, PngFileDecodesIntoItsColours) {
    // Top half green, bottom half half-transparent white, made here.
    Bitmap made(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) made.at(x, y) = y < 2 ? packPixel(0, 255, 0, 255) : packPixel(128, 128, 128, 128);
    const std::string path = rt::scratchDir("png_decode") + "/two_rows.png";
    std::string error;
    ASSERT_TRUE(writePng(path, made, &error)) << error;

    list.items = {rt::spriteItem(rt::addFile(assets, path, 4, 4), {4, 2}, {4, 4})};
    const Bitmap& f = draw();
    EXPECT_TRUE(closeTo(at(f, {6, 5}), {0, 255, 0, 255}, 0));
    EXPECT_TRUE(closeTo(at(f, {6, 3}), {128, 128, 128, 255}, 2)) << "white at half alpha over black";
    EXPECT_TRUE(logged.empty());
}

TEST_F(PictureTest, BrokenFilesAreReportedOnceAndDrawNothing) {
    const std::string dir = rt::scratchDir("broken");
    std::ofstream(dir + "/junk.png") << "not a picture";
    std::ofstream(dir + "/junk.svg") << "<svg this is not";
    const std::string files[] = {dir + "/junk.png", dir + "/junk.svg", dir + "/missing.png"};
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        logged.clear();
        list.items = {rt::spriteItem(rt::addFile(assets, file, 4, 4), {4, 2}, {4, 4})};
        const Bitmap& a = draw();
        EXPECT_TRUE(closeTo(at(a, {6, 4}), kBlackPx, 0));
        draw();
        EXPECT_EQ(logged.size(), 1u);
    }
}

TEST(PngFiles, WrittenAndReadBack) {
    Bitmap made(5, 3);
    const uint32_t colours[] = {packPixel(255, 0, 0, 255), packPixel(0, 0, 0, 0), packPixel(10, 20, 30, 40),
                                packPixel(60, 120, 180, 200), packPixel(255, 255, 255, 255)};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) made.at(x, y) = colours[(x + y) % 5];
    const std::string path = rt::scratchDir("png_roundtrip") + "/roundtrip.png";
    std::string error;
    ASSERT_TRUE(writePng(path, made, &error)) << error;

    Bitmap back;
    ASSERT_TRUE(readPng(path, back, &error)) << error;
    ASSERT_EQ(back.width, 5);
    ASSERT_EQ(back.height, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const uint32_t a = made.at(x, y), b = back.at(x, y);
            // Straight colour in the file: premultiplied values come back within rounding.
            EXPECT_EQ(pixelA(a), pixelA(b));
            EXPECT_NEAR(int(pixelR(a)), int(pixelR(b)), 1) << x << ", " << y;
            EXPECT_NEAR(int(pixelG(a)), int(pixelG(b)), 1);
            EXPECT_NEAR(int(pixelB(a)), int(pixelB(b)), 1);
        }
}

TEST(PngFiles, ErrorsSayWhy) {
    Bitmap out;
    std::string error;
    EXPECT_FALSE(readPng("/nonexistent/nothing.png", out, &error));
    EXPECT_NE(error.find("/nonexistent/nothing.png"), std::string::npos) << error;
    EXPECT_FALSE(writePng("/nonexistent/dir/out.png", Bitmap(2, 2), &error));
    EXPECT_FALSE(writePng(rt::scratchDir("png_empty") + "/empty.png", Bitmap(), &error));
}

TEST(ImageDecode, SvgRasterisedAtTheAskedWidthKeepsItsAspect) {
    struct Case {
        int askedWidth, width, height;
    };
    for (const Case& c : {Case{0, 20, 10}, Case{40, 40, 20}, Case{7, 7, 4}}) {
        DecodedImage img;
        std::string error;
        ASSERT_TRUE(rasteriseSvgFile(rt::fixture("two_halves.svg"), c.askedWidth, img, &error)) << error;
        EXPECT_EQ(img.width, c.width);
        EXPECT_NEAR(img.height, c.height, 1);
        EXPECT_EQ(img.rgba.size(), size_t(img.width) * img.height * 4);
        EXPECT_EQ(img.rgba[0], 255) << "the top-left pixel is red";
        EXPECT_EQ(img.rgba[(img.width - 1) * 4 + 2], 255) << "the top-right pixel is blue";
    }
}

}  // namespace
