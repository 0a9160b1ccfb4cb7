// What a player sees and hears of a press, a room change, a zoom view opening and the open
// menu: the held press state, the click, the hand and magnifier cursors, the cross-fade and
// the zoom-in (drawing only: states and timings as without them), the dimmed room. Frames
// are compared pixel by pixel as the headless backend draws them.
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/render/bitmap.h"
#include "scenes/Custom_Script.h"
#include "scenes/Press_Look.h"
#include "scenes/Screen_Script.h"
#include "scenes/Zoom_Touch.h"
#include "tests/game/game_support.h"

namespace gametest {
namespace {

using eng::PlatformKind;

struct Px {
    int r, g, b;
};

Px px(const eng::Bitmap& f, int x, int y) {
    const uint32_t p = f.at(x, y);
    return {int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF)};
}

// A rectangle in frame pixels (top-left origin), inclusive of x0, y0 and exclusive of x1, y1.
struct PixelBox {
    int x0, y0, x1, y1;
    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

class Feel : public GameTest {
protected:
    eng::Bitmap frame() { return backend->renderLastFrame(); }
    // The object's collider on the 1280 x 720 frame, shrunk by `inset` pixels on each side.
    PixelBox boxOf(std::string_view path, int inset = 0) {
        const eng::Rect r = at(path).colliderBounds();
        const eng::Rect v = engine->camera().viewRect();
        const float k = 1280 / v.size().x;
        return {int(std::ceil((r.min.x - v.min.x) * k)) + inset, int(std::ceil((v.max.y - r.max.y) * k)) + inset,
                int(std::floor((r.max.x - v.min.x) * k)) - inset, int(std::floor((v.max.y - r.min.y) * k)) - inset};
    }
    Screen_Script* screen() { return component<Screen_Script>("Screen_Script"); }
    // A new game, walked by the arrows from the hall to the workshop (room 3).
    void startInTheWorkshop() {
        launch();
        newGame();
        wait(0.3);
        click("inventory/right_arw");
        wait(0.3);
        click("inventory/right_arw");
        wait(0.3);
        ASSERT_TRUE(active("Bg3"));
    }
    void pressOnly(std::string_view path) {
        press(path);
        wait(0.15);  // longer than any press tween
    }
};

// Every pixel of `in` is `expected(before)` within `tolerance`; every other pixel is unchanged.
template <class F>
void expectChangedOnlyInside(const eng::Bitmap& before, const eng::Bitmap& after, const PixelBox& in, F expected,
                             int tolerance = 2) {
    ASSERT_EQ(before.width, after.width);
    int wrongInside = 0, changedOutside = 0;
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x) {
            const Px a = px(before, x, y), b = px(after, x, y);
            if (in.contains(x, y)) {
                const Px want = expected(a);
                if (std::abs(b.r - want.r) > tolerance || std::abs(b.g - want.g) > tolerance ||
                    std::abs(b.b - want.b) > tolerance)
                    ++wrongInside;
            } else if (a.r != b.r || a.g != b.g || a.b != b.b) {
                ++changedOutside;
            }
        }
    EXPECT_EQ(wrongInside, 0) << "pixels inside not as expected";
    EXPECT_EQ(changedOutside, 0) << "pixels outside changed";
}

Px scaled(Px p, float k) { return {int(std::lround(p.r * k)), int(std::lround(p.g * k)), int(std::lround(p.b * k))}; }

// Tinted while held, back when let go; the title's buttons click when a press is let go over them.
TEST_F(Feel, TitleButtonsShowTheirPressAndClick) {
    launch();
    const eng::Bitmap before = frame();
    const PixelBox play = boxOf("Title/Play_Page/Play", 2);
    pressOnly("Title/Play_Page/Play");
    ASSERT_TRUE(component<Press_Look>("Title/Play_Page/Play")->held());
    // The button's pixels darken by the tint (the button fills its collider but for its
    // rounded corners, which show the background darkened by nothing: compare the inner part).
    const eng::Bitmap held = frame();
    const PixelBox inner{play.x0 + 14, play.y0 + 14, play.x1 - 14, play.y1 - 14};
    int darkened = 0, total = 0;
    for (int y = inner.y0; y < inner.y1; ++y)
        for (int x = inner.x0; x < inner.x1; ++x, ++total) {
            const Px a = px(before, x, y), b = px(held, x, y), want = scaled(a, 0.72f);
            darkened += std::abs(b.r - want.r) <= 2 && std::abs(b.g - want.g) <= 2 && std::abs(b.b - want.b) <= 2;
        }
    EXPECT_EQ(darkened, total);
    expectChangedOnlyInside(before, held, {play.x0 - 3, play.y0 - 3, play.x1 + 3, play.y1 + 3},
                            [](Px p) { return p; }, 255);  // nothing outside the button changes
    const int clicks = soundCount("Clk_snd");
    release("Title/Play_Page/Play");
    EXPECT_EQ(soundCount("Clk_snd"), clicks + 1);
    EXPECT_TRUE(active("Title/inst"));
    EXPECT_FALSE(component<Press_Look>("Title/Play_Page/Play")->held());
}

TEST_F(Feel, APressLetGoElsewhereNeitherClicksNorActs) {
    launch();
    press("Title/Play_Page/Play");
    engine->input().setPointer({100, 100});
    engine->input().releasePointer();
    wait(0.1);
    EXPECT_EQ(soundCount("Clk_snd"), 0);
    EXPECT_FALSE(active("Title/inst"));
    EXPECT_FALSE(component<Press_Look>("Title/Play_Page/Play")->held());
}

TEST_F(Feel, DialogButtonsClick) {
    launch();
    newGame();
    key(eng::Key::Escape);
    ASSERT_TRUE(active("Dialog"));
    const int clicks = soundCount("Clk_snd");
    click("Dialog/decline");
    EXPECT_FALSE(active("Dialog"));
    EXPECT_EQ(soundCount("Clk_snd"), clicks + 1);
}

// Hot spots, the zoom close button and the settings button show a held state of their own
// (they act on any release, as ever: each is let go and its action undone).
TEST_F(Feel, HeldStatesOfHotSpotsTheCloseAndTheSettingsButton) {
    launch();
    newGame();
    wait(0.3);
    struct Case {
        const char* path;
        const char* undo;
    };
    for (const Case& c : {Case{"Bg1/clok1", "zoom_container/zoom_close"}, Case{"Menu/setting_btn", "Menu/setting_btn"}}) {
        SCOPED_TRACE(c.path);
        const eng::Bitmap before = frame();
        pressOnly(c.path);
        const eng::Bitmap held = frame();
        // Darker over much of the control, unchanged outside it.
        const PixelBox box = boxOf(c.path);
        long darker = 0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) darker += px(held, x, y).r + 4 < px(before, x, y).r;
        EXPECT_GT(darker, (box.x1 - box.x0) * (box.y1 - box.y0) / 4);
        // (a pixel's margin for the picture's smoothed edge on the collider's border)
        expectChangedOnlyInside(before, held, {box.x0 - 1, box.y0 - 1, box.x1 + 1, box.y1 + 1}, [](Px p) { return p; },
                                255);
        release(c.path);
        EXPECT_FALSE(component<Press_Look>(c.path)->held());
        wait(0.4);
        click(c.undo);
        wait(0.4);
        expectChangedOnlyInside(before, frame(), {0, 0, 0, 0}, [](Px p) { return p; });
    }
    click("Bg1/clok1");
    wait(0.3);
    ASSERT_TRUE(Global::zoom);
    const eng::Bitmap open = frame();
    pressOnly("zoom_container/zoom_close");
    EXPECT_TRUE(component<Press_Look>("zoom_container/zoom_close")->held());
    expectChangedOnlyInside(open, frame(), boxOf("zoom_container/zoom_close"), [](Px p) { return p; }, 255);
    release("zoom_container/zoom_close");
    EXPECT_FALSE(Global::zoom);
}

// What is locked rattles when pressed: the workshop's garden door, still fast, is held
// (tinted) and plays its sound when let go over it, and nothing else happens. A bare hot
// spot (a collider with nothing drawn to tint) is held and clicks all the same.
TEST_F(Feel, LockedThingsRattleWhenPressed) {
    ASSERT_NO_FATAL_FAILURE(startInTheWorkshop());
    const int rattles = soundCount("wrong_clk_snd");
    pressOnly("Bg3/garden_door");
    EXPECT_TRUE(component<Press_Look>("Bg3/garden_door")->held());
    release("Bg3/garden_door");
    EXPECT_FALSE(component<Press_Look>("Bg3/garden_door")->held());
    EXPECT_EQ(soundCount("wrong_clk_snd"), rattles + 1);
    EXPECT_FALSE(Global::zoom);
    EXPECT_EQ(Global::current_bg, 3);

    launch(Launch().scene(R"({"root": {"components": [{"type": "Global", "Canvas": "#root"}], "children": [
        {"name": "spot", "collider": {"size": [2, 2]},
         "components": [{"type": "Press_Look", "click_sound": "wrong_clk_snd"}]},
        {"name": "AudioManager", "components": [{"type": "AudioManager", "sounds": [
          {"name": "wrong_clk_snd", "clip": "sounds/wrong_clk_snd.mp3"}]}]}]}})"));
    pressOnly("spot");
    EXPECT_TRUE(component<Press_Look>("spot")->held());
    release("spot");
    EXPECT_FALSE(component<Press_Look>("spot")->held());
    EXPECT_EQ(soundCount("wrong_clk_snd"), 1);
}

// A locked thing answers a press let go over it with what the scene gives it: a rattle (a
// short shake that ends where the thing stood) and a caption that goes after a while. Neither
// changes the game's state.
TEST_F(Feel, ALockedThingRattlesAndSaysWhatHoldsIt) {
    struct Case {
        const char* what;
        bool rattle;
        const char* caption;  // a key of the bundled game's
    };
    const Case cases[] = {
        {"rattle and caption", true, "bg1.key_hit1.caption"},
        {"a caption only", false, "bg3.garden_door.caption"},
        {"neither: only its sound", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string look = std::string(R"({"type": "Press_Look", "click_sound": "wrong_clk_snd", "rattle": )") +
                                 (c.rattle ? "true" : "false") + R"(, "caption": ")" + c.caption + "\"}";
        launch(Launch().scene(std::string(R"({"root": {"components": [{"type": "Global", "Canvas": "#root"}], "children": [
            {"name": "room", "scale": [0.5, 0.5, 1], "children": [
              {"name": "lock", "position": [1, 1], "collider": {"size": [2, 2]}, "components": [)") + look + R"(]}]},
            {"name": "inventory", "children": [{"name": "caption", "active": false, "children": [
              {"name": "label", "text": {"text": "", "size": 0.3}}]}]},
            {"name": "AudioManager", "components": [{"type": "AudioManager", "sounds": [
              {"name": "wrong_clk_snd", "clip": "sounds/wrong_clk_snd.mp3"}]}]}]}})"));
        at("inventory").setActive(true);  // as Play shows it
        const eng::Vec3 home = at("room/lock").localPosition();
        const bool mouse = Global::mouse_enabled;
        click("room/lock");
        bool moved = false;
        for (int f = 0; f < 10; ++f) {
            moved = moved || !(at("room/lock").localPosition() == home);
            frames(1);
        }
        EXPECT_EQ(moved, c.rattle);
        EXPECT_EQ(soundCount("wrong_clk_snd"), 1);
        EXPECT_EQ(active("inventory/caption"), *c.caption != 0);
        if (*c.caption) EXPECT_EQ(at("inventory/caption/label").text()->text, engine->texts().resolve(c.caption));
        wait(0.3);
        EXPECT_EQ(at("room/lock").localPosition(), home) << "the rattle ends where it began";
        EXPECT_EQ(Global::mouse_enabled, mouse);
        EXPECT_FALSE(Global::zoom);
        wait(Global::kCaptionTime);
        EXPECT_FALSE(active("inventory/caption"));
    }
}

// Every locked thing of the bundled game (a press on it only buzzes) rattles and says
// something, and the caption has its place on the picture.
TEST_F(Feel, EveryLockedThingOfTheBundledGameRattlesAndHasACaption) {
    launch();
    int locked = 0;
    engine->scene().forEach([&](eng::GameObject o) {
        const auto* look = o.get<Press_Look>();
        if (!look || look->click_sound != "wrong_clk_snd") return;
        ++locked;
        EXPECT_TRUE(look->rattle) << o.path();
        EXPECT_FALSE(look->caption.empty()) << o.path();
    });
    EXPECT_GE(locked, 10);
    EXPECT_TRUE(at("inventory/caption/label").text());
}

// The hand over buttons, the magnifier (its hot spot the lens centre) over hot spots, the
// pointer elsewhere; no cursor business on the phone.
TEST_F(Feel, CursorsOverControls) {
    launch();
    const auto* cs = component<Custom_Script>("Custom_Script");
    ASSERT_EQ(cs->cursor_arr.size(), 3u);
    pointerTo("Title/Play_Page/Play");
    EXPECT_EQ(backend->cursor(), cs->cursor_arr[2]);
    engine->input().setPointer({20, 20});
    frames(1);
    EXPECT_EQ(backend->cursor(), cs->cursor_arr[0]);
    EXPECT_EQ(backend->cursorHotSpot(), (eng::Vec2{3, 2}));
    // A button hidden under the pointer takes its hand with it.
    click("Title/Play_Page/Play");
    EXPECT_EQ(backend->cursor(), cs->cursor_arr[0]);
    click("Title/inst/Start");
    wait(0.3);
    pointerTo("Bg1/clok1");
    EXPECT_EQ(backend->cursor(), cs->cursor_arr[1]);

    // The magnifier's hot spot is the centre of its lens, as the picture draws it.
    std::ifstream svg(contentDir() + "/pictures/cursor_magnifier.svg");
    std::stringstream text;
    text << svg.rdbuf();
    std::smatch lens;
    const std::string s = text.str();
    ASSERT_TRUE(std::regex_search(s, lens, std::regex(R"x(<circle cx="([0-9.]+)" cy="([0-9.]+)" r="9.5")x")));
    EXPECT_EQ(backend->cursorHotSpot(), (eng::Vec2{std::stof(lens[1]), std::stof(lens[2])}));

    launch(Launch().on(PlatformKind::Android));
    const eng::Sprite first = backend->cursor();
    pointerTo("Title/Play_Page/Play");
    EXPECT_EQ(backend->cursor(), first);
}

// The room change cross-fades: the first frame after the click is the old room, the new
// room shows through more and more, and 0.2 s later the frame is the new room alone. The
// room has changed at the click, as without the fade.
TEST_F(Feel, RoomChangesCrossFade) {
    launch();
    newGame();
    wait(0.3);
    press("inventory/right_arw");
    wait(0.15);
    const eng::Bitmap pressed = frame();
    release("inventory/right_arw");
    EXPECT_EQ(Global::current_bg, 2);
    EXPECT_TRUE(active("Bg2"));
    const eng::Bitmap first = frame();
    wait(0.1);
    const eng::Bitmap middle = frame();
    wait(0.15);
    const eng::Bitmap study = frame();
    // The first frame is (almost) the one before; the middle one a mix of both.
    int far = 0, mixed = 0, count = 0;
    for (int y = 0; y < 720; y += 7)
        for (int x = 0; x < 1140; x += 7, ++count) {
            const Px a = px(pressed, x, y), b = px(study, x, y), f = px(first, x, y), m = px(middle, x, y);
            far += std::abs(f.r - a.r) > 24;
            // about 40 % of the old room left after 0.1 s of 0.2 s (one frame of fade before the wait)
            const float w = (m.r - b.r) / float(a.r - b.r);
            if (std::abs(a.r - b.r) > 40) mixed += w > 0.3f && w < 0.6f;
            else ++mixed;
        }
    EXPECT_EQ(far, 0);
    EXPECT_EQ(mixed, count);

    // Off in the scene: the new room at once.
    screen()->room_fade = 0;
    wait(0.3);
    click("inventory/right_arw");
    wait(0.05);
    const eng::Bitmap workshop = frame();
    wait(0.3);
    expectChangedOnlyInside(workshop, frame(), {0, 0, 0, 0}, [](Px p) { return p; });
}

// The states of the game, frame by frame through room changes, a zoom view and the menu, are
// the same with the cross-fade and zoom-in as without them.
TEST_F(Feel, TheEffectsLeaveStatesAndTimingsAsTheyAre) {
    auto play = [this](bool effects) {
        launch();
        if (!effects) {
            screen()->room_fade = 0;
            screen()->zoom_in = 0;
        }
        newGame();
        std::vector<std::string> states;
        auto record = [&] {
            std::string s = std::to_string(Global::current_bg) + (Global::mouse_enabled ? "m" : "-") +
                            (Global::zoom ? "z" : "-") + std::to_string(Global::current_zoom);
            for (const char* o : {"Bg1", "Bg2", "Bg3", "zoom_container/bg", "zoom_container/zoom1",
                                  "zoom_container/zoom_close", "Menu", "inventory/left_arw"})
                s += active(o) ? "1" : "0";
            s += std::to_string(at("zoom_container/bg").localScale().x);
            states.push_back(s);
        };
        auto run = [&](int n) {
            for (int i = 0; i < n; ++i) {
                frames(1);
                record();
            }
        };
        click("inventory/right_arw");
        run(20);
        click("inventory/left_arw");
        run(20);
        click("Bg1/clok1");
        run(20);
        click("zoom_container/zoom_close");
        run(20);
        return states;
    };
    const std::vector<std::string> with = play(true), without = play(false);
    EXPECT_EQ(with, without);
}

// A zoom view grows out of its hot spot over 0.18 s, with its sound; then it is drawn as ever.
TEST_F(Feel, ZoomViewsOpenWithAZoomAndTheirSound) {
    launch();
    newGame();
    wait(0.3);
    click("Bg1/clok1");
    ASSERT_TRUE(Global::zoom);
    EXPECT_EQ(soundCount("Zoomin_snd"), 1);
    const eng::DrawList& f = backend->lastFrame();
    ASSERT_NE(f.previous, nullptr);
    EXPECT_GT(f.previousAlpha, 0.5f);
    wait(0.25);
    EXPECT_EQ(backend->lastFrame().previous, nullptr);
    const eng::Bitmap open = frame();
    click("zoom_container/zoom_close");
    wait(0.3);

    // Off in the scene: the view at once, and no sound.
    screen()->zoom_in = 0;
    screen()->zoom_sound.clear();
    click("Bg1/clok1");
    EXPECT_EQ(backend->lastFrame().previous, nullptr);
    EXPECT_EQ(soundCount("Zoomin_snd"), 1);
    wait(0.25);
    expectChangedOnlyInside(open, frame(), {0, 0, 0, 0}, [](Px p) { return p; });
}

// Behind the open menu the room is dimmed (the inventory column is not), and only then.
TEST_F(Feel, TheRoomIsDimmedBehindTheOpenMenu) {
    launch();
    newGame();
    wait(0.3);
    const eng::Bitmap closed = frame();
    click("Menu/setting_btn");
    wait(0.35);
    const eng::Bitmap open = frame();
    const float alpha = screen()->dim_alpha;
    // Left of the tray and below it: the room, dimmed by the dimmer's alpha.
    const PixelBox room{0, 120, 1140, 720};
    int wrong = 0;
    for (int y = room.y0; y < room.y1; y += 3)
        for (int x = room.x0; x < room.x1; x += 3) {
            const Px a = px(closed, x, y), b = px(open, x, y), want = scaled(a, 1 - alpha);
            wrong += std::abs(b.r - want.r) > 2 || std::abs(b.g - want.g) > 2 || std::abs(b.b - want.b) > 2;
        }
    EXPECT_EQ(wrong, 0);
    for (int y = 200; y < 720; y += 5)
        for (int x = 1145; x < 1280; x += 5) ASSERT_EQ(px(open, x, y).g, px(closed, x, y).g) << x << "," << y;
    click("Menu/setting_btn");
    wait(0.35);
    EXPECT_FALSE(Global::menu_open);
    expectChangedOnlyInside(closed, frame(), {0, 0, 0, 0}, [](Px p) { return p; });
}

// "Click" with a mouse, "Tap" on the phone; the window is titled with the game's name.
TEST_F(Feel, WordsAndTitle) {
    launch();
    EXPECT_NE(at("Title/inst/text").text()->text.find("click anything"), std::string::npos);
    EXPECT_EQ(backend->title(), "The Stargazer's House");
    launch(Launch().on(PlatformKind::Android));
    EXPECT_NE(at("Title/inst/text").text()->text.find("tap anything"), std::string::npos);
    EXPECT_EQ(at("Title/inst/text").text()->text, engine->texts().resolve(screen()->touch_instruction.key));
}

// The wall panel's reward shows from across the workshop: once the panel frees the garden
// door (its hot spot hides the bolted door and shows the freed one), a good part of the
// door's picture changes, not just a glint at its knob.
TEST_F(Feel, TheFreedGardenDoorLooksFreeFromTheRoom) {
    ASSERT_NO_FATAL_FAILURE(startInTheWorkshop());
    const PixelBox door = boxOf("Bg3/garden_door");
    const eng::Bitmap bolted = frame();
    at("Bg3/garden_door").setActive(false);
    at("Bg3/door32").setActive(true);
    frames(1);
    const eng::Bitmap freed = frame();
    int changed = 0, inside = 0;
    for (int y = door.y0; y < door.y1; ++y)
        for (int x = door.x0; x < door.x1; ++x) {
            ++inside;
            const Px a = px(bolted, x, y), b = px(freed, x, y);
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
        }
    ASSERT_GT(inside, 0);
    EXPECT_GT(changed, inside / 20) << changed << " of " << inside << " pixels of the door change";
}

}  // namespace
}  // namespace gametest
