#include "render_support.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace rt {

using namespace eng;

DrawList makeList(Color clear) {
    DrawList list;
    list.camera.center = {8, 4.5f};
    list.camera.height = 9;
    list.camera.aspect = 16.0f / 9;
    list.camera.referenceResolution = {kWidth, kHeight};
    list.clear = clear;
    return list;
}

Sprite addPixels(Assets& assets, int w, int h, const std::function<Color(int, int)>& color) {
    SpriteInfo info;
    info.name = "pixels" + std::to_string(assets.sprites().size());
    info.pixelWidth = w;
    info.pixelHeight = h;
    info.rgba.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color c = color(x, y);
            uint8_t* p = &info.rgba[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(std::lround(c.r * 255)), p[1] = uint8_t(std::lround(c.g * 255));
            p[2] = uint8_t(std::lround(c.b * 255)), p[3] = uint8_t(std::lround(c.a * 255));
        }
    return assets.addSprite(std::move(info));
}

Sprite addSolid(Assets& assets, Color color, int w, int h) {
    return addPixels(assets, w, h, [color](int, int) { return color; });
}

Sprite addFile(Assets& assets, const std::string& path, int pixelWidth, int pixelHeight) {
    SpriteInfo info;
    info.name = std::filesystem::path(path).filename().string();
    info.file = path;
    info.pixelWidth = pixelWidth;
    info.pixelHeight = pixelHeight;
    return assets.addSprite(std::move(info));
}

Affine2 placeRect(Vec2 min, Vec2 size, float rotationDeg) {
    const Vec2 center{min.x + size.x / 2, min.y + size.y / 2};
    return Affine2::trs(center, rotationDeg, size) * Affine2{1, 0, 0, 1, -0.5f, -0.5f};
}

DrawItem spriteItem(Sprite sprite, Vec2 min, Vec2 size, float rotationDeg, Color color) {
    DrawItem item;
    item.sprite = sprite;
    item.transform = placeRect(min, size, rotationDeg);
    item.color = color;
    return item;
}

Rgba pixel(const Bitmap& frame, int x, int y) {
    const uint32_t p = frame.at(x, y);
    const int a = int(pixelA(p));
    if (a == 0) return {0, 0, 0, 0};
    auto un = [a](uint32_t c) { return std::min(255, int((c * 255 + a / 2) / a)); };
    return {un(pixelR(p)), un(pixelG(p)), un(pixelB(p)), a};
}

Rgba at(const Bitmap& frame, Vec2 p) {
    const float ppu = float(frame.width) / 16;
    const int x = std::clamp(int(std::floor(p.x * ppu)), 0, frame.width - 1);
    const int y = std::clamp(int(std::floor((9 - p.y) * ppu)), 0, frame.height - 1);
    return pixel(frame, x, y);
}

std::string fixture(const std::string& name) { return std::string(ESCAPE_SOURCE_DIR) + "/tests/render/fixtures/" + name; }

std::string scratchDir(const std::string& name) {
    const auto dir = std::filesystem::path(ESCAPE_BINARY_DIR) / "test_scratch" / "render" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

}  // namespace rt

namespace rt {
::testing::AssertionResult closeTo(Rgba a, Rgba e, int tol) {
    auto d = [tol](int x, int y) { return std::abs(x - y) <= tol; };
    if (d(a.r, e.r) && d(a.g, e.g) && d(a.b, e.b) && d(a.a, e.a)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << a.r << ", " << a.g << ", " << a.b << ", " << a.a
                                         << "), expected (" << e.r << ", " << e.g << ", " << e.b << ", " << e.a
                                         << ") within " << tol;
}
}  // namespace rt
