// Time to draw one frame of a typical room view in software: a full-screen background,
// about 40 sprites (some turned, scaled or translucent), a few masked puzzle pieces and
// texts. The frame budget at 60 fps is 16.7 ms.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/render/software_renderer.h"
#include "platform/render/surround.h"

namespace {

using namespace eng;

Sprite addPicture(Assets& assets, int w, int h, bool opaque, uint8_t seed) {
    SpriteInfo info;
    info.name = "bench" + std::to_string(assets.sprites().size());
    info.pixelWidth = w;
    info.pixelHeight = h;
    info.rgba.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &info.rgba[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(x * 7 + seed), p[1] = uint8_t(y * 5 + seed), p[2] = uint8_t((x ^ y) + seed);
            // Round pictures with soft edges, like most game objects.
            const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            const float edge = std::clamp((0.5f - std::sqrt(dx * dx + dy * dy)) * 20, 0.0f, 1.0f);
            p[3] = opaque ? 255 : uint8_t(edge * 255);
        }
    return assets.addSprite(std::move(info));
}

Affine2 place(Vec2 center, Vec2 size, float degrees) {
    return Affine2::trs(center, degrees, size) * Affine2{1, 0, 0, 1, -0.5f, -0.5f};
}

struct Scene {
    Assets assets;
    DrawList list;

    Scene() {
        list.camera.height = 10;  // world 17.8 x 10 around the origin
        const Sprite background = addPicture(assets, 1280, 720, true, 0);
        DrawItem bg;
        bg.sprite = background;
        bg.transform = place({0, 0}, {10 * 16.0f / 9, 10}, 0);
        list.items.push_back(bg);

        // 40 objects of 96 to 192 pixels: a third turned, a quarter translucent.
        const Sprite pictures[] = {addPicture(assets, 128, 128, false, 10), addPicture(assets, 160, 96, false, 20),
                                   addPicture(assets, 192, 192, false, 30), addPicture(assets, 96, 96, true, 40)};
        for (int i = 0; i < 40; ++i) {
            DrawItem item;
            item.sprite = pictures[i % 4];
            const float scale = 1.0f + (i % 3) * 0.15f;
            const SpriteInfo& info = *assets.sprite(item.sprite);
            item.transform = place({-7.5f + (i % 10) * 1.6f, -3.5f + (i / 10) * 2.2f},
                                   {info.pixelWidth / 72.0f * scale, info.pixelHeight / 72.0f * scale},
                                   i % 3 == 0 ? 15.0f * i : 0.0f);
            if (i % 4 == 1) item.color.a = 0.6f;
            list.items.push_back(item);
        }

        // A puzzle: one 512-pixel picture shown through four piece-shaped masks.
        const Sprite piece = addPicture(assets, 128, 128, false, 50);
        const Sprite puzzle = addPicture(assets, 512, 512, true, 60);
        for (int i = 0; i < 4; ++i) {
            DrawMask m;
            m.sprite = piece;
            m.transform = place({4.0f + (i % 2) * 1.8f, 1.0f + (i / 2) * 1.8f}, {1.8f, 1.8f}, 0);
            list.masks.push_back(m);
            DrawItem item;
            item.sprite = puzzle;
            item.transform = place({4.9f, 1.9f}, {3.6f, 3.6f}, 0);
            item.masks = {i};
            list.items.push_back(item);
        }

        const char* texts[] = {"Score: 1200", "Level 3", "Find the key", "Tap to continue", "Settings", "Back"};
        for (int i = 0; i < 6; ++i) {
            DrawItem t;
            t.kind = DrawItem::Kind::Text;
            t.text = texts[i];
            t.fontSize = 0.5f;
            t.color = {1, 1, 1, 1};
            t.transform = place({-6.0f + i * 2.4f, 4.3f}, {2.4f, 0.8f}, 0);
            list.items.push_back(t);
        }
    }
};

// Arguments: canvas width, height, drawing threads (0: as many as the renderer picks).
void BM_RoomFrame(benchmark::State& state) {
    Scene scene;
    SoftwareRenderer renderer({}, int(state.range(2)));
    const int w = int(state.range(0)), h = int(state.range(1));
    renderer.render(scene.list, scene.assets, w, h);  // warm the picture and text caches
    for (auto _ : state) {
        const Bitmap& frame = renderer.render(scene.list, scene.assets, w, h);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
}
BENCHMARK(BM_RoomFrame)
    ->Args({1280, 720, 1})
    ->Args({1280, 720, 0})
    ->Args({1920, 1080, 1})
    ->Args({1920, 1080, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The first frame after a room change: pictures decoded from run-time pixels and texts laid out.
void BM_ColdFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        SoftwareRenderer renderer;
        benchmark::DoNotOptimize(renderer.render(scene.list, scene.assets, 1280, 720).pixels.data());
    }
}
BENCHMARK(BM_ColdFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The surround beside a frame in a wider window, made from the frame just drawn (a window
// shows it on top of the frame's own cost). Arguments: the window's width and height; the
// frame is drawn at the height of the window, 16:9.
void BM_Surround(benchmark::State& state) {
    Scene scene;
    SoftwareRenderer renderer;
    const int ww = int(state.range(0)), wh = int(state.range(1));
    const int h = wh, w = h * 16 / 9;
    const Bitmap& frame = renderer.render(scene.list, scene.assets, w, h);
    const OutputBox view{float(ww - w) / 2, 0, float(w), float(h)};
    std::vector<SurroundBand> bands;
    for (auto _ : state) {
        buildSurround(frame, view, {float(ww), float(wh)}, bands);
        benchmark::DoNotOptimize(bands.data());
    }
}
BENCHMARK(BM_Surround)
    ->Args({1500, 600})
    ->Args({2000, 720})
    ->Args({2000, 900})
    ->Args({2532, 1170})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
