// Zoom triggers and zoom views: opening and closing every view of the bundled game, the
// zoom background's scale per platform, the close button kept on screen, end conditions,
// solved triggers, the hover cursor, inner views and the after-solve step.
#include "scenes/Custom_Script.h"
#include "scenes/Zoom_Touch.h"
#include "scenes/view_navigation.h"
#include "tests/game/game_support.h"

namespace gametest {
namespace {

using eng::PlatformKind;
using eng::Vec3;

class Zoom : public GameTest {
protected:
    void SetUp() override { launch(); }
    void start() {
        newGame();
        wait(0.2);
    }
    // Shows room n as an arrow would; its components start in the next frame.
    void goTo(int n) {
        at("Bg" + std::to_string(Global::current_bg)).setActive(false);
        Global::current_bg = n;
        at("Bg" + std::to_string(n)).setActive(true);
        frames(1);
    }
    Vec3 scaleOf(std::string_view path) { return at(path).localScale(); }
    bool colliderOn(std::string_view path) { return at(path).collider()->enabled; }
};

struct Trigger {
    int room;
    std::string path;
    int zoom;  // from the name: four characters, then the number
};

std::vector<Trigger> triggersOf(const eng::Scene& scene) {
    std::vector<Trigger> out;
    for (int n = 1; scene.find("Bg" + std::to_string(n)); ++n) {
        const eng::GameObject room = scene.find("Bg" + std::to_string(n));
        for (int i = 0; i < room.childCount(); ++i)
            // A hot spot that a solved puzzle reveals (the letter in the open chest) waits hidden.
            if (const eng::GameObject t = room.child(i); t.get<Zoom_Touch>() && t.activeSelf())
                out.push_back({n, t.path(), std::stoi(t.name().substr(4))});
    }
    return out;
}

TEST_F(Zoom, EveryTriggerOpensItsViewAndTheCloseButtonBringsTheRoomBack) {
    start();
    const auto triggers = triggersOf(engine->scene());
    ASSERT_GE(triggers.size(), 3u);
    for (const Trigger& t : triggers) {
        SCOPED_TRACE(t.path);
        goTo(t.room);
        // The painting turns once the screwdriver has taken out its screws, a board over it.
        if (t.path == "Bg1/pntg2") at("Bg1/screw_board").collider()->enabled = false;
        const std::string room = "Bg" + std::to_string(t.room);
        const std::string view = "zoom_container/zoom" + std::to_string(t.zoom);
        click(t.path);
        EXPECT_TRUE(Global::zoom);
        EXPECT_EQ(Global::current_zoom, t.zoom);
        EXPECT_EQ(component<Zoom_Touch>(t.path)->zoom_num, t.zoom);
        EXPECT_EQ(Zoom_Touch::current_zoom_mc, at(t.path));
        EXPECT_TRUE(active(view));
        for (const char* hidden : {"inventory/left_arw", "inventory/right_arw"}) EXPECT_FALSE(active(hidden)) << hidden;
        EXPECT_TRUE(active("Menu"));  // the settings menu stays out: its hints are for the view
        EXPECT_FALSE(active(room));
        EXPECT_TRUE(active("zoom_container/bg"));
        EXPECT_EQ(scaleOf("zoom_container/bg"), (Vec3{100, 100, 100}));
        EXPECT_TRUE(active("zoom_container/zoom_close"));
        EXPECT_TRUE(active("inventory"));  // the inventory stays usable in a zoom view

        const int clicks = soundCount("Clk_snd");
        click("zoom_container/zoom_close");
        EXPECT_EQ(soundCount("Clk_snd"), clicks + 1);
        EXPECT_FALSE(Global::zoom);
        EXPECT_TRUE(active(room));
        EXPECT_TRUE(active("Menu"));
        for (const std::string& hidden : {view, std::string("zoom_container/bg"), std::string("zoom_container/zoom_close")})
            EXPECT_FALSE(active(hidden)) << hidden;
        EXPECT_EQ(at("inventory/right_arw").activeSelf(), Global::right_bg_num != 0);
        wait(0.2);
        EXPECT_TRUE(Global::mouse_enabled);
    }
}

TEST_F(Zoom, OpeningSetsTheTriggersSeenFlagsAndSaves) {
    start();
    goTo(2);
    ASSERT_EQ(component<Zoom_Touch>("Bg2/papr40")->seen_true, "1");
    click("Bg2/papr40");
    EXPECT_TRUE(Global::seen_arr[1]);
    const auto file = saved();
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->seen_arr[1]);
}

// The zoom background: 100 x ss_scale on every axis, except on the phone, where the width
// comes from the background's own x scale at the first opening, kept for the run.
TEST_F(Zoom, BackgroundScalePerPlatform) {
    struct Case {
        PlatformKind platform;
        float ss_scale, bgScaleX;
        Vec3 want;
        float cached;
    };
    for (const Case& c : {Case{PlatformKind::Web, 1, 1, {100, 100, 100}, 0},
                          Case{PlatformKind::Desktop, 0.5f, 1, {50, 50, 50}, 0},
                          Case{PlatformKind::Android, 1, 1.2f, {120, 100, 100}, 120},
                          Case{PlatformKind::Android, 0.5f, 1.2f, {60, 50, 50}, 120}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.platform)) + " ss_scale " + std::to_string(c.ss_scale));
        launch(Launch().on(c.platform));
        start();
        global->MyScreenShot = {};  // the scale is the test's, not the room's captures'
        frames(2);                  // (the last one ends meanwhile)
        Global::ss_scale = c.ss_scale;
        at("zoom_container/bg").setLocalScale({c.bgScaleX, 1, 1});
        click("Bg1/clok1");
        const Vec3 s = scaleOf("zoom_container/bg");
        EXPECT_NEAR(s.x, c.want.x, 1e-3);
        EXPECT_NEAR(s.y, c.want.y, 1e-3);
        EXPECT_NEAR(s.z, c.want.z, 1e-3);
        EXPECT_NEAR(Zoom_Touch::zoombg_scaleX, c.cached, 1e-3);
    }
}

TEST_F(Zoom, ThePhoneKeepsTheFirstWidthForTheRun) {
    launch(Launch().on(PlatformKind::Android));
    start();
    at("zoom_container/bg").setLocalScale({1.2f, 1, 1});
    click("Bg1/clok1");
    click("zoom_container/zoom_close");
    wait(0.2);
    at("zoom_container/bg").setLocalScale({3, 1, 1});
    click("Bg1/clok1");
    EXPECT_NEAR(scaleOf("zoom_container/bg").x, 120, 1e-3);
}

TEST_F(Zoom, TheCloseButtonIsKeptOnScreenEveryFrameWhileAViewIsOpen) {
    start();
    click("Bg1/clok1");
    eng::GameObject close = at("zoom_container/zoom_close");
    for (int frame = 0; frame < 3; ++frame) {
        close.setActive(false);
        close.setLocalScale({5, 5, 5});
        frames(1);
        EXPECT_TRUE(close.activeSelf());
        EXPECT_EQ(close.localScale(), (Vec3{100, 100, 1}));
    }
    Global::zoom = false;
    Global::inner_open = true;  // an inner view keeps it too
    close.setActive(false);
    frames(1);
    EXPECT_TRUE(close.activeSelf());
    Global::inner_open = false;
    frames(1);
    EXPECT_FALSE(close.activeSelf());
}

TEST_F(Zoom, AnEndConditionThatHoldsFinishesTheTriggerWithoutOpening) {
    start();
    Global::code_arr[3] = true;  // the drawer is open: the workshop's star chart has nothing more to show
    goTo(3);
    ASSERT_EQ(component<Zoom_Touch>("Bg3/schr10")->zoom_end_conditions, "code3");
    removeSaveFile();
    click("Bg3/schr10");
    EXPECT_TRUE(saveFileExists());
    EXPECT_TRUE(Global::seen_arr[3]);
    EXPECT_TRUE(component<Zoom_Touch>("Bg3/schr10")->solved_zoom);
    EXPECT_FALSE(colliderOn("Bg3/schr10"));
    EXPECT_FALSE(Global::zoom);
    EXPECT_FALSE(active("zoom_container/zoom10"));
    EXPECT_FALSE(active("zoom_container/bg"));
    EXPECT_TRUE(active("Bg3"));
    const auto file = saved();
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->seen_arr[3]);
}

TEST_F(Zoom, AnEndConditionThatDoesNotHoldLetsTheViewOpen) {
    start();
    goTo(3);
    click("Bg3/schr10");
    EXPECT_TRUE(Global::zoom);
    EXPECT_TRUE(active("zoom_container/zoom10"));
    EXPECT_TRUE(colliderOn("Bg3/schr10"));
}

TEST_F(Zoom, ASolvedTriggerStartsInItsSolvedLook) {
    start();
    Global::code_arr[3] = true;
    goTo(2);
    EXPECT_TRUE(active("Bg2/drwr3/object"));
    EXPECT_FALSE(active("Bg2/drwr3/panel"));
    EXPECT_FALSE(colliderOn("Bg2/drwr3"));
    EXPECT_TRUE(active("Bg2/safe4/panel"));
    EXPECT_TRUE(colliderOn("Bg2/safe4"));
}

TEST_F(Zoom, ReleasingOverASolvedTriggerSavesAndDoesNothingElse) {
    start();
    Global::code_arr[1] = true;  // solved after the trigger started, as a puzzle does
    removeSaveFile();
    click("Bg1/clok1");
    EXPECT_TRUE(saveFileExists());
    EXPECT_FALSE(Global::seen_arr[1]);
    EXPECT_FALSE(Global::zoom);
    EXPECT_FALSE(active("zoom_container/zoom1"));
    EXPECT_TRUE(active("Bg1"));
}

TEST_F(Zoom, WithInputClosedTheReleaseOnlySaves) {
    start();
    Global::mouse_enabled = false;
    removeSaveFile();
    click("Bg1/clok1");
    EXPECT_TRUE(saveFileExists());
    EXPECT_FALSE(Global::zoom);
    EXPECT_FALSE(Global::seen_arr[1]);
}

TEST_F(Zoom, TriggersIgnoreThePointerWhileTheMenuIsOpen) {
    start();
    click("Menu/setting_btn");
    wait(0.3);
    removeSaveFile();
    const eng::Sprite before = backend->cursor();
    pointerTo("Bg1/clok1");
    EXPECT_EQ(backend->cursor(), before);
    click("Bg1/clok1");
    EXPECT_FALSE(Global::zoom);
    EXPECT_FALSE(saveFileExists());
}

TEST_F(Zoom, TheCursorChangesOverATrigger) {
    start();
    const auto* cs = component<Custom_Script>("Custom_Script");
    pointerTo("Bg1/clok1");
    EXPECT_EQ(backend->cursor(), cs->cursor_arr.at(1));
    engine->input().setPointer({300, 100});  // the floor: no trigger there
    frames(1);
    EXPECT_EQ(backend->cursor(), cs->cursor_arr.at(0));
    click("Bg1/clok1");  // opening sets the normal cursor
    EXPECT_EQ(backend->cursor(), cs->cursor_arr.at(0));
}

class InnerViews : public Zoom {
protected:
    // An inventory object standing in for a collected container.
    eng::GameObject container() {
        if (!box_) box_ = engine->scene().create("12", at("inventory/Boxes"));
        return box_;
    }
    eng::GameObject box_;
};

TEST_F(InnerViews, TheContainerListsComeFromTheScene) {
    ASSERT_EQ(Global::inner1, (Global::InnerList{"12", "4"}));
    struct Case {
        int item, view;
    };
    for (const Case& c : {Case{12, 1}, Case{4, 0}, Case{0, 0}, Case{-12, 0}})
        EXPECT_EQ(game::inner_view_for_item(c.item), c.view) << c.item;
}

TEST_F(InnerViews, AnInnerViewOverAZoomViewReturnsToTheZoomView) {
    start();
    click("Bg1/clok1");
    ASSERT_TRUE(Global::zoom);
    wait(0.2);
    game::open_inner_view(*global, game::inner_view_for_item(12), container());
    EXPECT_TRUE(Global::inner_open);
    EXPECT_EQ(Global::current_inner_num, 1);
    EXPECT_EQ(Global::current_inner_box, container());
    EXPECT_TRUE(Global::seen_arr[4]);
    EXPECT_FALSE(container().activeSelf());
    EXPECT_TRUE(active("zoom_container/inner1"));
    EXPECT_TRUE(active("zoom_container/ibg"));
    EXPECT_FALSE(active("zoom_container/zoom1"));

    click("zoom_container/zoom_close");
    EXPECT_FALSE(Global::inner_open);
    EXPECT_TRUE(Global::zoom);
    EXPECT_TRUE(active("zoom_container/zoom1"));
    EXPECT_TRUE(active("zoom_container/bg"));
    EXPECT_FALSE(active("zoom_container/inner1"));
    EXPECT_FALSE(active("zoom_container/ibg"));
    EXPECT_TRUE(container().activeSelf());
    EXPECT_FALSE(active("Bg1"));
    EXPECT_TRUE(active("Menu"));  // with its hints for the view
    frames(1);
    EXPECT_TRUE(active("zoom_container/zoom_close"));

    wait(0.2);
    click("zoom_container/zoom_close");
    EXPECT_FALSE(Global::zoom);
    EXPECT_TRUE(active("Bg1"));
}

TEST_F(InnerViews, AnInnerViewOverTheRoomReturnsToTheRoom) {
    start();
    game::open_inner_view(*global, 1, container());
    EXPECT_FALSE(active("Bg1"));
    EXPECT_TRUE(active("Menu"));  // with its hints for the inner view
    EXPECT_FALSE(active("inventory/left_arw"));
    frames(1);
    click("zoom_container/zoom_close");
    EXPECT_FALSE(Global::inner_open);
    EXPECT_TRUE(active("Bg1"));
    EXPECT_TRUE(active("Menu"));
    EXPECT_FALSE(active("zoom_container/inner1"));
    EXPECT_FALSE(active("zoom_container/ibg"));
    EXPECT_FALSE(active("zoom_container/zoom_close"));
    EXPECT_TRUE(at("inventory/left_arw").activeSelf());  // the room aimed the arrows again
}

// The after-solve step, as a puzzle runs it: the view closes, the trigger plays the opening
// effect, turns off, and shows its solved look after its delay (or at once when asked).
TEST_F(Zoom, AfterTheSolveTheTriggerShowsItsSolvedLook) {
    struct Case {
        const char* trigger;
        bool quick;
        bool panelAnimated;
    };
    for (const Case& c : {Case{"Bg1/pntg2", false, false}, Case{"Bg1/pntg2", true, false}, Case{"Bg1/clok1", false, true}}) {
        SCOPED_TRACE(std::string(c.trigger) + (c.quick ? " quick" : ""));
        launch();
        start();
        at("Bg1/screw_board").collider()->enabled = false;  // the painting's screws are out
        Zoom_Touch* z = component<Zoom_Touch>(c.trigger);
        z->hide_show_time = 2;
        z->quick_object_show = c.quick;
        click(c.trigger);
        ASSERT_TRUE(Global::zoom);
        const std::string view = "zoom_container/zoom" + std::to_string(Global::current_zoom);
        Global::zoom = false;  // the puzzle's own step
        global->Zoom_Touch->hide_show_fun();

        EXPECT_TRUE(active("Bg1"));
        EXPECT_TRUE(active("Menu"));
        for (const std::string& hidden : {view, std::string("zoom_container/bg"), std::string("zoom_container/zoom_close")})
            EXPECT_FALSE(active(hidden)) << hidden;
        EXPECT_FALSE(colliderOn(c.trigger));
        const eng::ParticleSystem* burst = global->Custom_Script->open_eff.particles();
        ASSERT_NE(burst, nullptr);
        EXPECT_FALSE(burst->particles.empty());
        const std::string panel = std::string(c.trigger) + "/panel", object = std::string(c.trigger) + "/object";
        EXPECT_EQ(active(panel), c.panelAnimated);  // an animated panel plays, a plain one goes
        if (c.panelAnimated) {
            EXPECT_TRUE(at(panel).animation()->isPlaying());
        }
        EXPECT_EQ(active(object), c.quick);

        wait(1.9);
        EXPECT_EQ(active(object), c.quick);
        wait(0.2);
        EXPECT_TRUE(active(object));
        EXPECT_FALSE(active(panel));
    }
}

// The press that opens the card table's close-up is the table's, not a card's: a tap on the
// table where a card of the close-up lies (down and up in one frame, as a quick tap or
// click latches) opens the view and turns no card; the next tap there turns it.
TEST_F(Zoom, TheTapThatOpensTheCardTableTurnsNoCard) {
    start();
    goTo(4);
    const eng::Rect table = at("Bg4/card8").colliderBounds();
    std::string card;
    eng::Vec2 point;
    for (int i = 1; i <= 10 && card.empty(); ++i) {
        const std::string path = "zoom_container/zoom8/cards/b" + std::to_string(i);
        const eng::Vec2 c = at(path).colliderBounds().center();
        if (table.contains(c)) card = path, point = c;
    }
    ASSERT_FALSE(card.empty()) << "no card of the close-up lies over the table";
    tap(point);
    ASSERT_TRUE(active("zoom_container/zoom8"));
    wait(1.2);
    EXPECT_EQ(at(card + "/ans").localScale().x, 0) << "the opening tap turned " << card;
    EXPECT_EQ(soundCount("clk_snd"), 0);
    tap(point);
    wait(1.2);
    EXPECT_EQ(at(card + "/ans").localScale().x, 1) << "a tap in the open view turns the card";
}

// The skip button comes up over an open view: no control a view gives the player may be
// drawn under it, or the skip hides the very button the puzzle needs.
TEST_F(Zoom, TheSkipButtonCoversNoControlOfAnyView) {
    const eng::Rect covered = at("zoom_container/skip").spriteBounds();
    const eng::GameObject zc = at("zoom_container");
    int views = 0;
    for (int i = 0; i < zc.childCount(); ++i) {
        const eng::GameObject view = zc.child(i);
        if (view.name().rfind("zoom", 0) != 0 || view.name() == "zoom_close") continue;
        ++views;
        engine->scene().forEach([&](eng::GameObject o) {
            if (!o.isChildOf(view) || !o.collider()) return;
            const eng::Rect drawn = o.sprite() ? o.spriteBounds() : o.colliderBounds();
            EXPECT_FALSE(drawn.overlaps(covered)) << o.path() << " (" << drawn.min.x << ", " << drawn.min.y << " to " << drawn.max.x << ", " << drawn.max.y
                << ") lies under the skip button (" << covered.min.x << ", " << covered.min.y << " to " << covered.max.x
                << ", " << covered.max.y << ")";
        });
    }
    EXPECT_GT(views, 20) << "the bundled game's zoom views";
}

// The fuse is revealed by the painting hanging askew: it lies in the hollow that the solved
// painting shows, not on the wallpaper beside it.
TEST_F(Zoom, TheFuseLiesInTheHollowBehindThePainting) {
    const eng::Rect look = at("Bg1/pntg2/object").spriteBounds();
    const eng::Rect fuse = at("Bg1/obj9").spriteBounds();
    EXPECT_TRUE(look.contains(fuse.min) && look.contains(fuse.max))
        << "the fuse (" << fuse.min.x << ", " << fuse.min.y << " to " << fuse.max.x << ", " << fuse.max.y
        << ") lies outside the solved painting (" << look.min.x << ", " << look.min.y << " to " << look.max.x << ", "
        << look.max.y << ")";
}

}  // namespace
}  // namespace gametest

