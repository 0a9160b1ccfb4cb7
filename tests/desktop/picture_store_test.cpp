// The desktop's pictures kept between runs (SDL's dummy video driver): a second backend on
// the same cache folder shows its SVG pictures without rasterising them, and a cache folder
// that cannot be written is said once while the window shows the same pictures.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "platform/sdl/desktop_backend.h"
#include "tests/desktop/desktop_support.h"

namespace {

constexpr uint32_t kRedShown = 0xFF0000FF, kBlueShown = 0xFFFF0000;  // R, G, B, A bytes in memory

class PictureStore : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        desktop_test::writeFile(dir_.file("halves.svg"),
                                R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">
  <rect x="0" y="0" width="10" height="10" fill="#ff0000"/><rect x="10" y="0" width="10" height="10" fill="#0000ff"/>
</svg>)");
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    // One start of the game: a backend on `cacheDir` showing the picture over the whole view.
    struct Start {
        int rasterisations = 0, storeLoads = 0;
        uint32_t left = 0, right = 0;  // what the window shows there
        std::vector<std::string> logged;
    };
    // With `readAhead`, the pictures are read ahead and their files removed before the frame.
    Start start(const std::string& cacheDir, bool readAhead = false) {
        Start s;
        eng::DesktopBackendOptions o;
        o.dataDir = dir_.file("data");
        o.cacheDir = cacheDir;
        eng::DesktopBackend backend(o);
        if (readAhead) {
            backend.prefetchPictures();  // as the desktop run does while the window opens
            for (const auto& e : std::filesystem::directory_iterator(cacheDir))
                if (e.path().extension() == ".raster") std::filesystem::remove(e.path());
        }
        eng::Engine engine(backend);
        backend.attach(engine);
        eng::desktop::WindowOptions w;
        w.width = 320;
        w.height = 180;
        w.vsync = false;
        std::string error;
        EXPECT_TRUE(backend.openWindow(w, &error)) << error;

        eng::Assets assets;
        eng::SpriteInfo info;
        info.file = dir_.file("halves.svg");
        info.pixelWidth = 20;
        info.pixelHeight = 10;
        eng::DrawList list;
        list.camera = engine.camera();
        const eng::Rect view = list.camera.viewRect();
        eng::DrawItem item;
        item.sprite = assets.addSprite(info);
        item.transform = {view.size().x, 0, 0, view.size().y, view.min.x, view.min.y};
        list.items.push_back(item);
        backend.present(list, assets);

        s.rasterisations = backend.pictures().rasterisations();
        s.storeLoads = backend.pictures().storeLoads();
        const eng::Bitmap shown = backend.window().readBack();
        EXPECT_FALSE(shown.empty());
        if (!shown.empty()) s.left = shown.at(40, 90), s.right = shown.at(280, 90);
        s.logged = engine.log().lines();
        backend.detach();
        return s;
    }

    desktop_test::ScopedEnv driver_{"SDL_VIDEODRIVER", "dummy"};
    desktop_test::ScratchDir dir_;
};

TEST_F(PictureStore, ASecondStartTakesItsPicturesFromTheCacheFolder) {
    const std::string cache = dir_.file("cache/escape-room");
    const Start first = start(cache);
    EXPECT_EQ(first.rasterisations, 1);
    EXPECT_EQ(first.storeLoads, 0);
    EXPECT_TRUE(std::filesystem::is_directory(cache));

    const Start second = start(cache);
    EXPECT_EQ(second.rasterisations, 0);
    EXPECT_EQ(second.storeLoads, 1);
    EXPECT_EQ(second.left, kRedShown);
    EXPECT_EQ(second.right, kBlueShown);
    EXPECT_EQ(second.left, first.left);
    EXPECT_EQ(second.right, first.right);

    // Read ahead, the first frame's pictures come from memory: the files may be gone by then.
    const Start third = start(cache, true);
    EXPECT_EQ(third.rasterisations, 0);
    EXPECT_EQ(third.left, kRedShown);
}

TEST_F(PictureStore, ACacheFolderThatCannotBeWrittenStillPlays) {
    desktop_test::writeFile(dir_.file("in-the-way"), "a file, not a folder");
    const std::string cache = dir_.file("in-the-way/escape-room");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const Start s = start(cache);
        EXPECT_EQ(s.rasterisations, 1);
        EXPECT_EQ(s.left, kRedShown);
        EXPECT_EQ(s.right, kBlueShown);
        int said = 0;
        for (const std::string& line : s.logged) said += line.find(cache) != std::string::npos;
        EXPECT_EQ(said, 1);
    }
}

TEST_F(PictureStore, WithoutACacheFolderEveryStartRasterises) {
    for (int run = 0; run < 2; ++run) EXPECT_EQ(start("").rasterisations, 1);
}

}  // namespace
