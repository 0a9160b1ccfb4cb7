// SDL events to the engine's input, with hand-made events (no window needed).
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/event_input.h"
#include "platform/sdl/letterbox.h"

namespace {

using eng::Input;
using eng::Key;
using eng::Vec2;
using eng::desktop::EventInput;
using eng::desktop::PointerView;
using eng::desktop::WindowAction;

SDL_Event motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event button(bool down, int x, int y, Uint8 which = SDL_BUTTON_LEFT, Uint32 mouse = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = mouse;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event quitEvent() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

struct Expect {
    Vec2 pointer;
    bool wentDown = false, wentUp = false, held = false;
    bool escape = false, f11 = false;
    WindowAction lastAction = WindowAction::None;
};

struct EventCase {
    const char* what;
    PointerView view;
    std::vector<SDL_Event> events;
    Expect expect;
};

const PointerView kPlain{{1280, 720}, {1280, 720}};
const PointerView kWide{{2560, 720}, {1280, 720}};  // bars of 640 at the sides

TEST(EventInput, EventsBecomeOneFramesInput) {
    const EventCase cases[] = {
        {"moving the mouse", kPlain, {motion(320, 180)}, {{320, 540}}},
        {"pressing the left button", kPlain, {button(true, 0, 0)}, {{0, 720}, true, false, true}},
        {"a click within one frame", kPlain, {button(true, 10, 20), button(false, 30, 40)},
         {{30, 680}, true, true, false}},
        {"the right button is not the pointer", kPlain, {button(true, 5, 5, SDL_BUTTON_RIGHT)}, {}},
        {"a release without a press", kPlain, {button(false, 5, 5)}, {{5, 715}}},
        {"a second press while held", kPlain, {button(true, 1, 1), button(true, 2, 2)},
         {{2, 718}, true, false, true}},
        {"mouse copies of touches are skipped", kPlain,
         {motion(100, 100, SDL_TOUCH_MOUSEID), button(true, 100, 100, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)}, {}},
        {"the letter-box moves the pointer", kWide, {button(true, 1920, 0)}, {{1280, 720}, true, false, true}},
        // The surround beside the view reaches nothing; a press that began on the view is
        // followed into it, clamped to the view's edge.
        {"a press in the surround reaches nothing", kWide, {button(true, 10, 360)}, {}},
        {"a press in the surround then a release there", kWide, {button(true, 10, 360), button(false, 12, 360)}, {}},
        {"a hover in the surround leaves the pointer on the view", kWide, {motion(700, 100), motion(10, 100)},
         {{60, 620}}},
        {"a drag from the view into the surround", kWide, {button(true, 700, 360), motion(10, 100)},
         {{0, 620}, true, false, true}},
        {"a release in the surround ends a press begun on the view", kWide,
         {button(true, 700, 360), button(false, 2500, 700)}, {{1280, 20}, true, true, false}},
        {"a touch on the surround reaches nothing", kWide, {finger(SDL_FINGERDOWN, 7, 0.1f, 0.5f)}, {}},
        {"a touch on the surround leaves the pointer to the next finger", kWide,
         {finger(SDL_FINGERDOWN, 7, 0.1f, 0.5f), finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f),
          finger(SDL_FINGERMOTION, 7, 0.6f, 0.5f)},
         {{640, 360}, true, false, true}},
        {"a finger presses and drags", kWide,
         {finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), finger(SDL_FINGERMOTION, 7, 0.75f, 0.25f)},
         {{1280, 540}, true, false, true}},
        {"a finger lifts", kPlain, {finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), finger(SDL_FINGERUP, 7, 0.25f, 0.5f)},
         {{320, 360}, true, true, false}},
        {"only the first finger counts", kPlain,
         {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f),
          finger(SDL_FINGERMOTION, 2, 0.2f, 0.2f), finger(SDL_FINGERUP, 2, 0.2f, 0.2f)},
         {{640, 360}, true, false, true}},
        {"Escape", kPlain, {key(SDLK_ESCAPE)}, {{}, false, false, false, true}},
        {"a phone's back key is Escape", kPlain, {key(SDLK_AC_BACK)}, {{}, false, false, false, true}},
        {"a held key's repeats are not presses", kPlain, {key(SDLK_ESCAPE, true)}, {}},
        {"F11 asks for full screen", kPlain, {key(SDLK_F11)},
         {{}, false, false, false, false, true, WindowAction::ToggleFullscreen}},
        {"other keys do nothing", kPlain, {key(SDLK_SPACE)}, {}},
        {"closing the window", kPlain, {windowEvent(SDL_WINDOWEVENT_CLOSE)}, {{}, false, false, false, false, false, WindowAction::Quit}},
        {"quitting", kPlain, {quitEvent()}, {{}, false, false, false, false, false, WindowAction::Quit}},
        {"a resize is not a quit", kPlain, {windowEvent(SDL_WINDOWEVENT_RESIZED)}, {}},
        {"losing the focus ends a press", kPlain, {button(true, 0, 0), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
         {{0, 720}, true, true, false}},
        {"losing the focus ends a touch", kPlain,
         {finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          finger(SDL_FINGERDOWN, 4, 0.25f, 0.5f)},
         {{320, 360}, true, true, true}},
        {"losing the focus without a press", kPlain, {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EventInput events;
        Input input;
        WindowAction last = WindowAction::None;
        for (const SDL_Event& e : c.events) last = events.apply(e, input, c.view);
        input.beginFrame();
        EXPECT_NEAR(input.pointer().x, c.expect.pointer.x, 1e-3);
        EXPECT_NEAR(input.pointer().y, c.expect.pointer.y, 1e-3);
        EXPECT_EQ(input.pointerWentDown(), c.expect.wentDown);
        EXPECT_EQ(input.pointerWentUp(), c.expect.wentUp);
        EXPECT_EQ(input.pointerHeld(), c.expect.held);
        EXPECT_EQ(input.keyWentDown(Key::Escape), c.expect.escape);
        EXPECT_EQ(input.keyWentDown(Key::F11), c.expect.f11);
        EXPECT_EQ(last, c.expect.lastAction);
    }
}

// Every press on the view lands where the fit puts it, in wide and tall windows and the
// phone's, with the mouse and a finger; none in the surround beside it.
TEST(EventInput, PressesMapThroughTheFitAndNoneBeginInTheSurround) {
    const Vec2 windows[] = {{2000, 720}, {1600, 720}, {800, 360}, {2000, 900}, {1500, 600}, {1280, 1024}, {1280, 720}};
    for (const Vec2 window : windows) {
        SCOPED_TRACE(testing::Message() << "window " << window.x << "x" << window.y);
        const PointerView view{window, {1280, 720}};
        const eng::desktop::ViewBox box = eng::desktop::fitView(window, view.reference);
        int onView = 0, inSurround = 0;
        for (int y = 0; y <= int(window.y); y += 9) {
            for (int x = 0; x <= int(window.x); x += 7) {
                const bool inside =
                    x >= box.x && x <= box.x + box.width && y >= box.y && y <= box.y + box.height;
                ++(inside ? onView : inSurround);
                const auto expected = eng::desktop::windowToReference({float(x), float(y)}, box, view.reference);
                ASSERT_TRUE(expected);
                const SDL_Event presses[] = {button(true, x, y),
                                             finger(SDL_FINGERDOWN, 1, float(x) / window.x, float(y) / window.y)};
                for (const SDL_Event& press : presses) {
                    EventInput events;
                    Input input;
                    events.apply(press, input, view);
                    input.beginFrame();
                    ASSERT_EQ(input.pointerWentDown(), inside) << "at " << x << "," << y;
                    if (!inside) continue;
                    ASSERT_NEAR(input.pointer().x, expected->x, 1e-2) << "at " << x << "," << y;
                    ASSERT_NEAR(input.pointer().y, expected->y, 1e-2) << "at " << x << "," << y;
                }
            }
        }
        EXPECT_GT(onView, 0);
        if (window.x * 9 != window.y * 16) {
            EXPECT_GT(inSurround, 0);
        }
    }
}

TEST(EventInput, TheFirstFingerReleasedFreesThePointerForTheNext) {
    EventInput events;
    Input input;
    events.apply(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), input, kPlain);
    events.apply(finger(SDL_FINGERUP, 1, 0.5f, 0.5f), input, kPlain);
    input.beginFrame();
    events.apply(finger(SDL_FINGERDOWN, 2, 0.25f, 0.75f), input, kPlain);
    input.beginFrame();
    EXPECT_TRUE(input.pointerWentDown());
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_NEAR(input.pointer().x, 320, 1e-3);
    EXPECT_NEAR(input.pointer().y, 180, 1e-3);
}

}  // namespace
