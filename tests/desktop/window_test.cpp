// The window on SDL's dummy video driver (no display needed): frames drawn into the
// letter-box, events handled by the backend, cursors.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/sdl/desktop_backend.h"
#include "tests/desktop/desktop_support.h"

namespace {

using eng::Color;
using eng::DrawItem;
using eng::DrawList;

constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kBlue = 0xFFFF0000;

class DummyWindow : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        eng::DesktopBackendOptions o;
        o.dataDir = dir_.file("data");
        backend_ = std::make_unique<eng::DesktopBackend>(o);
        engine_ = std::make_unique<eng::Engine>(*backend_);
        backend_->attach(*engine_);
    }
    void TearDown() override {
        engine_.reset();
        backend_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void open(int w, int h) {
        eng::desktop::WindowOptions o;
        o.width = w;
        o.height = h;
        o.vsync = false;
        std::string error;
        ASSERT_TRUE(backend_->openWindow(o, &error)) << error;
    }
    // Red everywhere, blue over the top-left quarter of the view.
    DrawList frame() const {
        DrawList list;
        list.camera = engine_->camera();
        list.clear = Color{1, 0, 0, 1};
        const eng::Rect view = list.camera.viewRect();
        DrawItem quarter;
        quarter.color = Color{0, 0, 1, 1};
        const eng::Vec2 size = view.size() * 0.5f;
        quarter.transform = {size.x, 0, 0, size.y, view.min.x, view.min.y + size.y};
        list.items.push_back(quarter);
        return list;
    }
    uint32_t pixel(const eng::Bitmap& shown, int x, int y) const { return shown.at(x, y); }

    desktop_test::ScopedEnv driver_{"SDL_VIDEODRIVER", "dummy"};
    desktop_test::ScratchDir dir_;
    std::unique_ptr<eng::DesktopBackend> backend_;
    std::unique_ptr<eng::Engine> engine_;
};

// A pixel of the window: exactly `colour`, or (`carried`) in the surround beside the view,
// the view's nearby edge colour carried on, darkened but not black.
struct ShownPixel {
    int x, y;
    uint32_t colour;
    bool carried = false;
};

struct ShowCase {
    const char* what;
    int width, height;
    float match;  // the canvas scaler's: it must not crop the view
    std::vector<ShownPixel> pixels;
};

::testing::AssertionResult shows(uint32_t got, const ShownPixel& want) {
    if (!want.carried) {
        if (got == want.colour) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << std::hex << got << " instead of " << want.colour;
    }
    for (int shift = 0; shift < 24; shift += 8) {
        const int g = int((got >> shift) & 0xFF), full = int((want.colour >> shift) & 0xFF);
        const int low = full ? int(full * eng::kSurroundFar) - 3 : 0;
        const int high = full ? int(full * eng::kSurroundNear) + 3 : 3;
        if (g < low || g > high)
            return ::testing::AssertionFailure() << std::hex << got << " is not " << want.colour << " carried on";
    }
    return ::testing::AssertionSuccess();
}

TEST_F(DummyWindow, FramesAreShownInTheLetterBoxWithTheirSurround) {
    const ShowCase cases[] = {
        {"same size", 1280, 720, 0, {{0, 0, kBlue}, {639, 359, kBlue}, {641, 361, kRed}, {1279, 719, kRed}}},
        {"surround above and below", 640, 600, 0,
         {{100, 2, kBlue, true}, {100, 119, kBlue, true}, {500, 50, kRed, true}, {10, 121, kBlue}, {330, 300, kRed},
          {100, 481, kRed, true}, {600, 597, kRed, true}}},
        {"surround at the sides", 900, 360, 1,
         {{50, 60, kBlue, true}, {129, 10, kBlue, true}, {2, 300, kRed, true}, {131, 10, kBlue}, {700, 300, kRed},
          {771, 60, kRed, true}, {897, 180, kRed, true}}},
        {"wider, width matched: surround at the sides", 1500, 600, 0,
         {{100, 100, kBlue, true}, {215, 500, kRed, true}, {218, 1, kBlue}, {1281, 598, kRed},
          {1285, 300, kRed, true}}},
        {"square, height matched: surround above and below", 1000, 1000, 1,
         {{200, 100, kBlue, true}, {800, 217, kRed, true}, {2, 220, kBlue}, {998, 779, kRed},
          {500, 783, kRed, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine_->canvasScaler().matchWidthOrHeight = c.match;
        if (!backend_->window().isOpen()) open(c.width, c.height);
        backend_->window().resize(c.width, c.height);
        backend_->present(frame(), engine_->assets());
        const eng::Bitmap shown = backend_->window().readBack();
        ASSERT_EQ(shown.width, c.width);
        ASSERT_EQ(shown.height, c.height);
        for (const ShownPixel& p : c.pixels) EXPECT_TRUE(shows(pixel(shown, p.x, p.y), p)) << "at " << p.x << "," << p.y;
    }
}

TEST_F(DummyWindow, TheBackendFeedsEventsToTheEngine) {
    open(640, 600);  // view 640 x 360 at y 120
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 320;
    press.button.y = 120;
    backend_->handleEvent(press);
    engine_->input().beginFrame();
    EXPECT_TRUE(engine_->input().pointerWentDown());
    EXPECT_NEAR(engine_->input().pointer().x, 640, 1e-3);
    EXPECT_NEAR(engine_->input().pointer().y, 720, 1e-3);
    EXPECT_FALSE(backend_->closeRequested());

    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    EXPECT_FALSE(backend_->window().fullscreen());
    backend_->handleEvent(f11);
    EXPECT_TRUE(backend_->window().fullscreen());
    backend_->handleEvent(f11);
    EXPECT_FALSE(backend_->window().fullscreen());

    SDL_Event close{};
    close.type = SDL_QUIT;
    backend_->handleEvent(close);
    EXPECT_TRUE(backend_->closeRequested());
    EXPECT_FALSE(backend_->pumpEvents());
}

// An idle window costs no drawing: a step whose frame is the one on screen draws nothing,
// a changed frame is drawn and shown, and so is the same frame after the window changed.
TEST_F(DummyWindow, OnlyChangedFramesAreDrawn) {
    open(320, 180);
    eng::GameObject box = engine_->scene().create("box");
    box.addImage()->color = Color{0, 0, 1, 1};
    engine_->scene().start();
    engine_->step(1.0f / 60);
    EXPECT_EQ(backend_->framesPresented(), 1u);
    EXPECT_NEAR(backend_->lastViewBox().width, 320, 1e-3);
    EXPECT_NEAR(backend_->lastViewBox().scale, 0.25f, 1e-6);
    for (int i = 0; i < 30; ++i) engine_->step(1.0f / 60);
    EXPECT_EQ(backend_->framesPresented(), 1u) << "an unchanged frame is not drawn again";

    box.setLocalPosition({1, 0, 0});
    engine_->step(1.0f / 60);
    EXPECT_EQ(backend_->framesPresented(), 2u) << "a moved picture is drawn";
    const eng::Bitmap moved = backend_->window().readBack();
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(pixel(moved, 160 + 18, 90), kBlue) << "the picture where it moved to";

    backend_->window().resize(640, 360);
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    backend_->handleEvent(resized);
    engine_->step(1.0f / 60);
    EXPECT_EQ(backend_->framesPresented(), 3u) << "the same frame once more for the resized window";
    EXPECT_NEAR(backend_->lastViewBox().width, 640, 1e-3);
    engine_->step(1.0f / 60);
    EXPECT_EQ(backend_->framesPresented(), 3u);

    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    backend_->handleEvent(exposed);
    engine_->step(1.0f / 60);
    EXPECT_EQ(backend_->framesPresented(), 4u) << "an uncovered window gets its picture back";
}

TEST_F(DummyWindow, WithoutAWindowNothingIsDrawn) {
    backend_->present(frame(), engine_->assets());
    EXPECT_EQ(backend_->framesPresented(), 1u);
    EXPECT_TRUE(backend_->lastViewBox().empty());
    backend_->setCursor(eng::Sprite{0}, {0, 0}, engine_->assets());  // no window, no cursor: no crash
}

}  // namespace

namespace {

// The phone flavour's window stands for a phone held sideways (390 CSS px high): a finger
// gets 48 CSS px there, 89 reference px, as on a phone's page; a desktop's mouse gets exact
// colliders.
TEST(PhoneWindow, AFingersTargetIsFortyEightCssPixelsOfAPhone) {
    desktop_test::ScopedEnv driver{"SDL_VIDEODRIVER", "dummy"};
    desktop_test::ScratchDir dir;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    const std::pair<eng::PlatformKind, float> cases[] = {{eng::PlatformKind::Android, 48 * 720 / 390.0f},
                                                         {eng::PlatformKind::Desktop, 0}};
    for (const auto& [kind, expected] : cases) {
        eng::DesktopBackendOptions o;
        o.dataDir = dir.file("data");
        o.platform = kind;
        eng::DesktopBackend backend(o);
        eng::Engine engine(backend);
        backend.attach(engine);
        backend.pumpEvents();
        EXPECT_NEAR(engine.input().minimumTarget(), expected, 1e-3) << (expected > 0 ? "phone flavour" : "desktop");
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
