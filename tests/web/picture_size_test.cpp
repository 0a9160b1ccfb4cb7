#include "platform/web/picture_size.h"

#include <gtest/gtest.h>

#include <string>

namespace eng::web {
namespace {

std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s.push_back(char(v));
    return s;
}

std::string pngHeader(uint32_t w, uint32_t h) {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    s += bytes({0, 0, 0, 13}) + "IHDR";
    for (uint32_t v : {w, h})
        s += bytes({int(v >> 24) & 255, int(v >> 16) & 255, int(v >> 8) & 255, int(v) & 255});
    return s + bytes({8, 6, 0, 0, 0});
}

std::string jpegWithApp0ThenFrame(int w, int h) {
    // SOI, an APP0 segment of 16 bytes, then a baseline frame header.
    std::string s = bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 16});
    s += std::string(14, 'j');
    s += bytes({0xFF, 0xC0, 0, 17, 8, h >> 8, h & 255, w >> 8, w & 255, 3});
    return s + std::string(9, '\0');
}

TEST(PictureSize, ReadsTheHeadersOfTheFormatsBrowsersShow) {
    struct Case {
        const char* what;
        std::string data;
        int w, h;
        const char* mime;
    };
    const Case cases[] = {
        {"png", pngHeader(300, 200), 300, 200, "image/png"},
        {"jpeg after an APP0 segment", jpegWithApp0ThenFrame(640, 480), 640, 480, "image/jpeg"},
        {"gif", "GIF89a" + bytes({0x2C, 0x01, 0x64, 0x00}), 300, 100, "image/gif"},
        {"webp lossless", "RIFF" + bytes({0, 0, 0, 0}) + "WEBPVP8L" + bytes({0, 0, 0, 0, 0x2F}) +
                              // width-1 = 99 and height-1 = 49 packed as 14 bits each
                              bytes({99, (49 << 6) & 255, 49 >> 2, 0}) + std::string(8, '\0'),
         100, 50, "image/webp"},
        {"webp extended", "RIFF" + bytes({0, 0, 0, 0}) + "WEBPVP8X" + bytes({10, 0, 0, 0, 0, 0, 0, 0}) +
                              bytes({0x1F, 0x03, 0x00, 0xDF, 0x01, 0x00}) + std::string(4, '\0'),
         800, 480, "image/webp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto size = readPictureSize(c.data);
        ASSERT_TRUE(size.has_value());
        EXPECT_EQ(size->width, c.w);
        EXPECT_EQ(size->height, c.h);
        EXPECT_EQ(size->mimeType, c.mime);
    }
}

TEST(PictureSize, RefusesWhatIsNotAReadablePicture) {
    const std::string cases[] = {
        "",
        "<html><body>404 Not Found</body></html>",
        "[{\"Gameurl\":\"x\"}]",
        pngHeader(300, 200).substr(0, 20),  // cut before the height
        pngHeader(0, 200),                  // no area
        bytes({0xFF, 0xD8, 0xFF, 0xDA, 0, 8}),  // jpeg data before any frame header
        bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 200}),  // a segment longer than the file
    };
    for (const std::string& c : cases) EXPECT_FALSE(readPictureSize(c).has_value()) << c;
}

}  // namespace
}  // namespace eng::web
