// Cursors from pictures. Needs a video driver with cursors (X11, as under xvfb-run); on
// drivers without them (SDL's dummy driver) the tests that make cursors are skipped.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/render/png_io.h"
#include "platform/sdl/cursor_cache.h"
#include "tests/desktop/desktop_support.h"

namespace {

using eng::desktop::CursorCache;

class Cursors : public testing::Test {
protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
        videoUp_ = true;
        SDL_Surface* probe = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Cursor* c = SDL_CreateColorCursor(probe, 0, 0);
        SDL_FreeSurface(probe);
        if (!c) GTEST_SKIP() << "this video driver has no cursors: " << SDL_GetError();
        SDL_FreeCursor(c);
        eng::Bitmap picture(8, 6, eng::packPixel(255, 255, 255, 255));
        ASSERT_TRUE(eng::writePng(dir_.file("arrow.png"), picture));
        eng::SpriteInfo info;
        info.name = "arrow.png";
        info.file = dir_.file("arrow.png");
        info.pixelWidth = 8;
        info.pixelHeight = 6;
        arrow_ = assets_.addSprite(info);
        info.name = "gone.png";
        info.file = dir_.file("gone.png");
        gone_ = assets_.addSprite(info);
    }
    void TearDown() override {
        cache_.reset();
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    desktop_test::ScratchDir dir_;
    eng::Assets assets_;
    eng::PictureCache pictures_{[](const std::string&) {}};
    std::vector<std::string> log_;
    std::unique_ptr<CursorCache> cache_ =
        std::make_unique<CursorCache>([this](const std::string& m) { log_.push_back(m); });
    eng::Sprite arrow_, gone_;
    bool videoUp_ = false;
};

TEST_F(Cursors, AreMadeOncePerPictureAndHotSpot) {
    SDL_Cursor* first = cache_->get(arrow_, {0, 0}, assets_, pictures_);
    ASSERT_NE(first, nullptr) << (log_.empty() ? "" : log_.back());
    EXPECT_EQ(cache_->get(arrow_, {0, 0}, assets_, pictures_), first);
    SDL_Cursor* otherHotSpot = cache_->get(arrow_, {3, 2}, assets_, pictures_);
    EXPECT_NE(otherHotSpot, nullptr);
    EXPECT_NE(otherHotSpot, first);
    // A hot spot outside the picture is pulled inside instead of failing.
    EXPECT_NE(cache_->get(arrow_, {50, -4}, assets_, pictures_), nullptr);
    EXPECT_EQ(cache_->size(), 3u);
}

TEST_F(Cursors, NoPictureMeansTheSystemCursorReportedOnce) {
    EXPECT_EQ(cache_->get(eng::Sprite{}, {0, 0}, assets_, pictures_), nullptr);
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(cache_->get(gone_, {0, 0}, assets_, pictures_), nullptr);
    EXPECT_EQ(cache_->get(gone_, {0, 0}, assets_, pictures_), nullptr);
    EXPECT_EQ(log_.size(), 1u);
}

}  // namespace
