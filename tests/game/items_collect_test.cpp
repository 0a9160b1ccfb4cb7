// Collecting: the press, the flight into the box, the inventory entry and the save; the
// entrance effects once per game; the gates between two collections; removal by a
// collectable; a collectable collected before a reload stays gone.
#include "items/Object_Collect.h"
#include "tests/game/items_support.h"

namespace gametest {
namespace {

using eng::Vec3;

class Collect : public ItemsTest {};

TEST_F(Collect, ThePressSendsThePictureFlyingAndTheBoxMakesItsSlot) {
    begin();
    const int takes = soundCount("objtake_snd");
    press("Bg1/obj3");
    EXPECT_FALSE(engine->scene().find("Bg1/obj3"));  // gone at the end of the frame
    EXPECT_TRUE(Global::obj_arr[3]);
    EXPECT_EQ(Global::inv_arr.items(), (std::vector<int>{0, 0, 0, 0, 3}));
    EXPECT_EQ(Global::tween_val, 3);
    EXPECT_FALSE(Global::mouse_enabled);
    EXPECT_EQ(soundCount("objtake_snd"), takes + 1);
    ASSERT_TRUE(saved());
    EXPECT_TRUE(saved()->obj_arr[3]);
    EXPECT_EQ(saved()->inv_arr.items(), Global::inv_arr.items());
    // In flight: the picture and its trail show, on the way to the pop-up box.
    EXPECT_TRUE(active("tween_mc/3"));
    EXPECT_TRUE(active("tween_mc/effect"));
    EXPECT_TRUE(active("Box"));
    wait(0.35);
    const Vec3 mid = at("tween_mc").localPosition();
    EXPECT_GT(mid.y, -2.5f);
    EXPECT_LT(mid.y, 2.5f);
    wait(0.35);  // 0.7 s: the slot is there, the flight is over
    EXPECT_EQ(at("tween_mc").localPosition(), Global::ibox_pos);
    EXPECT_FALSE(active("tween_mc/3"));
    EXPECT_FALSE(active("tween_mc/effect"));
    EXPECT_FALSE(active("Box"));
    EXPECT_EQ(column(), (std::vector<int>{0, 0, 0, 0, 3}));
    EXPECT_TRUE(active(picture(3)));
    EXPECT_TRUE(at(picture(3)).collider()->isTrigger);
    EXPECT_FALSE(Global::mouse_enabled);
    wait(0.3);  // and 0.3 s later input opens
    EXPECT_EQ(Global::tween_val, 0);
    EXPECT_TRUE(Global::mouse_enabled);
}

// Only the first of two quick presses collects; presses are ignored until its slot is in
// place and input opens, 1.0 s after the first press.
TEST_F(Collect, TwoQuickPressesCollectOnlyTheFirst) {
    begin();
    press("Bg1/obj3");
    engine->input().releasePointer();
    frames(5);
    press("Bg1/obj5");
    EXPECT_TRUE(engine->scene().find("Bg1/obj5"));
    EXPECT_FALSE(Global::obj_arr[5]);
    EXPECT_EQ(Global::inv_arr.items(), (std::vector<int>{0, 0, 0, 0, 3}));
    engine->input().releasePointer();
    frames(1);
    wait(1.0 - 8.0 / 60);  // just before the first press's input opens
    press("Bg1/obj5");
    EXPECT_FALSE(Global::obj_arr[5]);
    engine->input().releasePointer();
    frames(2);
    press("Bg1/obj5");
    EXPECT_TRUE(Global::obj_arr[5]);
}

TEST_F(Collect, PressesWhileTheMenuIsOpenOrInputIsClosedAreIgnored) {
    begin();
    Global::menu_open = true;
    press("Bg1/obj3");
    Global::menu_open = false;
    engine->input().releasePointer();
    frames(1);
    Global::mouse_enabled = false;
    press("Bg1/obj3");
    EXPECT_FALSE(Global::obj_arr[3]);
    EXPECT_TRUE(engine->scene().find("Bg1/obj3"));
}

// A collectable with a removal list removes those objects when its condition holds: here
// the screwdriver (4) uses up the coin (3) 0.5 s after it is taken.
TEST_F(Collect, ACollectableRemovesUsedObjectsInTheSamePress) {
    begin({0, 0, 0, 0, 3});
    const int poofs = soundCount("iobj_remove_snd");
    press("Bg1/obj4");
    EXPECT_EQ(Global::remove_iobj, 3);
    wait(0.5);
    EXPECT_EQ(soundCount("iobj_remove_snd"), poofs + 1);
    EXPECT_EQ(Global::inv_arr.items(), (std::vector<int>{0, 0, 0, 0, 4}));
    wait(0.6);
    EXPECT_EQ(column(), (std::vector<int>{0, 0, 0, 0, 4}));
    // The removal and the add crossed: every slot ends at its place.
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(at("inventory/Boxes").child(k).localPosition().y, -(4 - k) * 1.16f, 1e-4) << k;
    ASSERT_TRUE(saved());
    EXPECT_EQ(saved()->inv_arr.items(), Global::inv_arr.items());
}

TEST_F(Collect, ACollectedObjectIsGoneAfterAReloadAndItsSlotIsBack) {
    begin();
    press("Bg1/obj3");
    engine->input().releasePointer();
    wait(1.1);
    reload();
    EXPECT_FALSE(engine->scene().find("Bg1/obj3"));
    EXPECT_TRUE(engine->scene().find("Bg1/obj5"));
    EXPECT_EQ(column(), (std::vector<int>{0, 0, 0, 0, 3}));
    EXPECT_TRUE(active(picture(3)));
}

// BlueStar: the first time the object is shown its star bursts and the object pops in the
// next frame; the entrance is saved and never plays again.
TEST_F(Collect, TheBlueStarEntranceIsOncePerGame) {
    begin();
    EXPECT_TRUE(Global::obj_eff_arr1[5]);
    ASSERT_TRUE(saved());
    EXPECT_TRUE(saved()->obj_eff_arr1[5]);
    const eng::GameObject star = at("star");  // the copy, under the canvas, at the object
    EXPECT_NEAR(star.position().x, -2, 1e-4);
    frames(2);
    EXPECT_TRUE(active("Bg1/obj5"));
    wait(0.7);
    EXPECT_NEAR(at("Bg1/obj5").localScale().x, 1, 1e-4);
    wait(0.5);
    EXPECT_FALSE(engine->scene().find("star"));  // it ended its own life
    reload();
    EXPECT_TRUE(active("Bg1/obj5"));
    EXPECT_FALSE(engine->scene().find("star"));
}

// Thunder1 on the bundled game: the candle, shown on the shelf of the kitchen's dresser
// (as its solved puzzle shows it), is hidden behind its flash for 2.6 s, then pops in (from
// 30 % of its size, alpha 0.4, 0.5 above); after a reload it is there at once.
TEST_F(GameTest, TheThunderEntranceHidesTheObjectFor2point6Seconds) {
    launch();
    newGame();
    at("Bg1").setActive(false);
    Global::current_bg = 4;
    at("Bg4").setActive(true);
    at("Bg4/obj10").setActive(true);
    frames(1);
    EXPECT_FALSE(active("Bg4/obj10"));
    EXPECT_TRUE(Global::obj_eff_arr1[10]);
    EXPECT_TRUE(active("thunder_eff"));
    const Vec3 home = at("Bg4/obj10").localScale();
    wait(2.55);
    EXPECT_FALSE(active("Bg4/obj10"));
    wait(0.1);
    ASSERT_TRUE(active("Bg4/obj10"));
    EXPECT_LT(at("Bg4/obj10").localScale().x, home.x);
    wait(0.8);
    EXPECT_EQ(at("Bg4/obj10").localScale(), home);
    EXPECT_FLOAT_EQ(at("Bg4/obj10").sprite()->color.a, 1);

    launch();
    resumeGame();
    at("Bg1").setActive(false);
    at("Bg4").setActive(true);
    at("Bg4/obj10").setActive(true);
    frames(1);
    EXPECT_TRUE(active("Bg4/obj10"));
    EXPECT_FALSE(engine->scene().find("thunder_eff"));
}

// Ground and Blast make no entrance and keep no flag: the object is simply there (the star
// coin as the sorting machine shows it in its tray, the half moon beside the library's tome).
TEST_F(GameTest, GroundAndBlastObjectsAreThereAtOnce) {
    launch();
    newGame();
    struct Case {
        int room;
        const char* path;
        Object_Collect::effectz effect;
    };
    for (const Case& c : {Case{5, "Bg5/obj3", Object_Collect::effectz::Ground}, Case{7, "Bg7/obj14", Object_Collect::effectz::Blast}}) {
        SCOPED_TRACE(c.path);
        at("Bg" + std::to_string(Global::current_bg)).setActive(false);
        Global::current_bg = c.room;
        at("Bg" + std::to_string(c.room)).setActive(true);
        at(c.path).setActive(true);
        frames(1);
        ASSERT_EQ(component<Object_Collect>(c.path)->appear_effect, c.effect);
        EXPECT_TRUE(active(c.path));
        EXPECT_FALSE(Global::obj_eff_arr1[static_cast<size_t>(std::stoi(std::string(c.path).substr(7)))]);
    }
}

// A name whose number was changed at run time: the press is ignored with a debug line,
// nothing is indexed.
TEST_F(Collect, AnObjectWithoutANumberIgnoresThePress) {
    begin();
    for (const char* name : {"objx", "obj105", "obj"}) {
        at("Bg1/obj3").setName(name);
        press(std::string("Bg1/") + name);
        engine->input().releasePointer();
        frames(1);
        EXPECT_EQ(Global::tween_val, 0) << name;
        EXPECT_TRUE(Global::mouse_enabled) << name;
        EXPECT_EQ(Global::inv_arr.size(), 4) << name;
        at(std::string("Bg1/") + name).setName("obj3");
    }
    EXPECT_EQ(logCount("is not named \"obj\" and an object number"), 3);
}

}  // namespace
}  // namespace gametest
