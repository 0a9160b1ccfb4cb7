// Picture sizes come from the file header: PNG IHDR, SVG root width/height or viewBox.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/loader/picture_size.h"
#include "tests/loader/loader_support.h"

namespace {

struct SvgCase {
    const char* name;
    const char* text;
    int width, height;  // 0: an error is expected
};

class SvgSize : public testing::TestWithParam<SvgCase> {};

TEST_P(SvgSize, ReadsTheRootElement) {
    const auto& c = GetParam();
    std::string error;
    const auto size = eng::svgSize(c.text, error);
    if (c.width == 0) {
        EXPECT_FALSE(size.has_value());
        EXPECT_FALSE(error.empty());
        return;
    }
    ASSERT_TRUE(size.has_value()) << error;
    EXPECT_EQ(size->width, c.width);
    EXPECT_EQ(size->height, c.height);
}

const SvgCase kSvgCases[] = {
    {"WidthAndHeight", R"(<svg width="640" height="360"></svg>)", 640, 360},
    {"PixelUnits", R"(<svg height='20px' width='10px'/>)", 10, 20},
    {"PhysicalUnits", R"(<svg width="1in" height="25.4mm"/>)", 96, 96},
    {"FractionsRound", R"(<svg width="10.4" height="10.6"/>)", 10, 11},
    {"ViewBoxOnly", R"(<svg viewBox="0 0 64 32"/>)", 64, 32},
    {"ViewBoxWithCommas", R"(<svg viewBox="10,10,30,40"/>)", 30, 40},
    {"WidthKeepsViewBoxAspect", R"(<svg width="200" viewBox="0 0 100 50"/>)", 200, 100},
    {"HeightKeepsViewBoxAspect", R"(<svg height="200" viewBox="0 0 100 50"/>)", 400, 200},
    {"PercentFallsBackToViewBox", R"(<svg width="100%" height="100%" viewBox="0 0 48 24"/>)", 48, 24},
    {"PrologCommentsAndDoctype",
     "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\" height=\"1\"> -->\n"
     "<!DOCTYPE svg [ <!ENTITY x \"y\"> ]>\n<svg xmlns=\"http://www.w3.org/2000/svg\"\n width=\"7\" height=\"9\">",
     7, 9},
    {"NamespacedRoot", R"(<svg:svg width="5" height="6"/>)", 5, 6},
    {"LastOfEqualAttributesWins", R"(<svg width="1" height="2" viewBox="0 0 9 9" width="30"/>)", 30, 2},
    {"AttributeWithoutValue", R"(<svg hidden width="4" data-width="8" height="5">)", 4, 5},
    {"ValuelessWidthFallsBackToViewBox", R"(<svg width height="10" viewBox="0 0 20 10">)", 20, 10},
    {"HalfAPixelRoundsUp", R"(<svg width="0.5" height="2"/>)", 1, 2},
    {"LargestSideThatAPngCouldHave", R"(<svg width="1048576" height="1"/>)", 1048576, 1},
    // Sizes that no picture has are refused, not clamped or passed over for the viewBox.
    {"HugeWidth", R"(<svg width="1e30" height="10"/>)", 0, 0},
    {"JustPastTheLargestSide", R"(<svg width="10" height="1048577"/>)", 0, 0},
    {"InfiniteWidth", R"(<svg width="inf" height="10" viewBox="0 0 10 10"/>)", 0, 0},
    {"NanHeight", R"(<svg width="10" height="nan" viewBox="0 0 10 10"/>)", 0, 0},
    {"NegativeWidth", R"(<svg width="-5" height="5" viewBox="0 0 5 5"/>)", 0, 0},
    {"ZeroHeight", R"(<svg width="5" height="0px" viewBox="0 0 5 5"/>)", 0, 0},
    {"InfinitePercent", R"(<svg width="inf%" height="inf%" viewBox="0 0 5 5"/>)", 0, 0},
    {"UnderHalfAPixel", R"(<svg width="0.001" height="0.001"/>)", 0, 0},
    {"HugeViewBox", R"(<svg viewBox="0 0 1e30 1e30"/>)", 0, 0},
    {"ViewBoxAspectPastAnySize", R"(<svg width="100" viewBox="0 0 1e-300 1"/>)", 0, 0},
    {"LengthOverflowingInItsUnit", R"(<svg width="1e307in" height="10"/>)", 0, 0},
    {"NoSize", R"(<svg xmlns="http://www.w3.org/2000/svg"></svg>)", 0, 0},
    {"BadViewBox", R"(<svg viewBox="0 0 -5 10"/>)", 0, 0},
    {"OtherRoot", R"(<html width="5" height="5"/>)", 0, 0},
    {"CutOffTag", R"(<svg width="5" height=)", 0, 0},
    {"UnclosedComment", "<!-- never ends", 0, 0},
    {"Empty", "", 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, SvgSize, testing::ValuesIn(kSvgCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::string pngHead(uint32_t w, uint32_t h) {
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xff));
    return s + std::string("\x08\x06\0\0\0", 5);
}

TEST(PngSize, ReadsTheHeaderChunk) {
    std::string error;
    const auto size = eng::pngSize(pngHead(300, 70000), error);
    ASSERT_TRUE(size.has_value()) << error;
    EXPECT_EQ(size->width, 300);
    EXPECT_EQ(size->height, 70000);
}

TEST(PngSize, RefusesWhatIsNotAPng) {
    struct Case { const char* name; std::string bytes; };
    std::string badChunk = pngHead(1, 1);
    badChunk[12] = 'X';
    const Case cases[] = {
        {"short", pngHead(10, 10).substr(0, 20)},
        {"signature", "GIF89a" + pngHead(10, 10).substr(6)},
        {"chunk", badChunk},
        {"zero", pngHead(0, 10)},
        {"huge", pngHead(10, 0x7fffffff)},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(eng::pngSize(c.bytes, error).has_value()) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(PictureFile, ByExtensionFromTheFile) {
    const std::string dir = loader_test::scenePath("loader") + "/pics/";
    std::string error;
    const auto png = eng::readPictureSize(dir + "wide.png", error);
    ASSERT_TRUE(png.has_value()) << error;
    EXPECT_EQ(png->width, 200);
    EXPECT_EQ(png->height, 100);
    const auto svg = eng::readPictureSize(dir + "tall.svg", error);
    ASSERT_TRUE(svg.has_value()) << error;
    EXPECT_EQ(svg->width, 50);
    EXPECT_EQ(svg->height, 80);
    EXPECT_FALSE(eng::readPictureSize(dir + "broken.png", error).has_value());
    EXPECT_EQ(error, "not a PNG file");
    EXPECT_FALSE(eng::readPictureSize(dir + "missing.svg", error).has_value());
    EXPECT_EQ(error, "cannot read the file");
    EXPECT_FALSE(eng::readPictureSize(dir + "../snd/click.wav", error).has_value());
    EXPECT_NE(error.find("unsupported picture format"), std::string::npos);
}

// The file is read in steps until its root start tag is whole: a tag found after a long
// prolog, or cut across a step, gives the size of the whole file; a root element beyond the
// head's limit, or cut by it, is not found.
TEST(PictureFile, SvgRootFoundWhereverItStartsWithinTheHead) {
    struct Case {
        size_t prolog;  // bytes of comment before the root element
        int width;      // 0: no size expected
    };
    const std::string root = R"(<svg xmlns="http://www.w3.org/2000/svg" width="31" height="17">)";
    const Case cases[] = {{0, 31}, {400, 31}, {500, 31}, {511, 31}, {1500, 31}, {4000, 31}, {40000, 31},
                          {64 * 1024 - 100, 31}, {64 * 1024 - 30, 0}, {100000, 0}};
    const auto file = std::filesystem::path(testing::TempDir()) / "svg-root-offset.svg";
    for (const Case& c : cases) {
        const std::string prolog = c.prolog ? "<!--" + std::string(c.prolog - 7, '-') + "-->" : "";
        std::ofstream(file, std::ios::binary) << prolog << root << "<rect width=\"3\" height=\"3\"/></svg>";
        std::string error;
        const auto size = eng::readPictureSize(file.string(), error);
        if (c.width == 0) {
            EXPECT_FALSE(size.has_value()) << c.prolog;
            EXPECT_EQ(error, "no <svg> root element") << c.prolog;
            continue;
        }
        ASSERT_TRUE(size.has_value()) << c.prolog << ": " << error;
        EXPECT_EQ(size->width, c.width) << c.prolog;
        EXPECT_EQ(size->height, 17) << c.prolog;
    }
    std::filesystem::remove(file);
}

}  // namespace
