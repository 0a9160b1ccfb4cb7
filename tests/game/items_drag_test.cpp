// Dragging inventory pictures onto targets: single-hit boards, a multi-hit board (also
// across a reload), the two key targets, wrong targets, containers, and drops that would
// index outside a flag array.
#include "items/HitScript.h"
#include "items/Inventory_Script.h"
#include "scenes/view_navigation.h"
#include "tests/game/items_support.h"

namespace gametest {
namespace {

using eng::Vec3;

class Drag : public ItemsTest {
protected:
    bool rendered(std::string_view path) { return at(path).sprite()->enabled; }
    bool takesDrops(std::string_view path) {
        const eng::BoxCollider2D* c = at(path).collider();
        return c && c->enabled && at(path).tag() == "Finish";
    }
};

TEST_F(Drag, TheDraggedPictureFollowsThePointerWithItsOffsetAboveTheColumn) {
    begin({0, 0, 0, 0, 7});
    const eng::Vec2 start = at(picture(7)).colliderBounds().center();
    const Vec3 from = at(picture(7)).position();
    engine->input().setPointer({1210, 300});  // off the picture's centre
    press(picture(7));
    const Vec3 offset = at(picture(7)).get<Inventory_Script>()->offset;
    EXPECT_NEAR(offset.x, from.x - start.x, 1e-4);
    EXPECT_EQ(at(picture(7)).sprite()->sortingOrder, 58);
    engine->input().setPointer({640, 360});  // the screen's centre: world (0, 0)
    frames(1);
    EXPECT_NEAR(at(picture(7)).position().x, offset.x, 1e-3);
    EXPECT_NEAR(at(picture(7)).position().y, offset.y, 1e-3);
    engine->input().releasePointer();  // over nothing: back to the slot
    frames(1);
    EXPECT_EQ(at(picture(7)).localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(at(picture(7)).sprite()->sortingOrder, 53);
}

// Object 7 on the board for 7: hit flag 7, the board's seen flag and lists, the object
// leaves the box, the placed picture shows at once and the solved look 0.3 s later.
TEST_F(Drag, ASingleHitBoardTakesItsObject) {
    begin({0, 0, 0, 0, 7});
    ASSERT_EQ(at("Bg1/board7").tag(), "Finish");
    ASSERT_TRUE(at("Bg1/board7").collider()->isTrigger);
    EXPECT_FALSE(rendered("Bg1/board7/panel/7"));
    const int opens = soundCount("Dooropen_snd");
    drag(picture(7), "Bg1/board7");
    EXPECT_TRUE(Global::hit_arr[7]);
    EXPECT_TRUE(Global::seen_arr[40]);
    EXPECT_TRUE(rendered("Bg1/board7/panel/7"));
    EXPECT_FALSE(at("Bg1/board7").collider()->enabled);
    EXPECT_EQ(soundCount("Dooropen_snd"), opens + 1);
    EXPECT_TRUE(active("Bg1/show_me"));
    EXPECT_FALSE(active("Bg1/hide_me"));
    EXPECT_EQ(Global::inv_arr.items(), (std::vector<int>{0, 0, 0, 0}));
    ASSERT_TRUE(saved());
    EXPECT_TRUE(saved()->hit_arr[7]);
    wait(0.28);
    EXPECT_FALSE(active("Bg1/board7/object"));
    wait(0.04);
    EXPECT_TRUE(active("Bg1/board7/object"));
    EXPECT_FALSE(engine->scene().find("Bg1/board7/panel"));
}

TEST_F(Drag, WithoutAPlacedPictureTheSolvedLookComesAfterATenth) {
    begin({0, 0, 0, 0, 8});
    drag(picture(8), "Bg1/board8");
    EXPECT_TRUE(Global::hit_arr[8]);
    wait(0.08);
    EXPECT_FALSE(active("Bg1/board8/object"));
    wait(0.04);
    EXPECT_TRUE(active("Bg1/board8/object"));
}

TEST_F(Drag, AWrongTargetSendsThePictureBack) {
    begin({0, 0, 0, 0, 7});
    const int opens = soundCount("Dooropen_snd");
    for (const char* target : {"Bg1/board8", "Bg1/key_hit1", "Bg1/door1"}) {
        drag(picture(7), target);
        frames(1);
        EXPECT_EQ(at(picture(7)).localPosition(), (Vec3{0, 0, 0})) << target;
    }
    EXPECT_FALSE(Global::hit_arr[7]);
    EXPECT_FALSE(Global::hit_arr[8]);
    EXPECT_EQ(soundCount("Dooropen_snd"), opens);
    EXPECT_EQ(Global::inv_arr.items(), (std::vector<int>{0, 0, 0, 0, 7}));
}

// A board already done at start shows its solved look, has its collider off and applies
// its lists.
TEST_F(Drag, ABoardDoneBeforeTheStartShowsItsSolvedLook) {
    begin();
    Global::hit_arr[7] = true;
    global->SaveGame();
    reload();
    EXPECT_FALSE(active("Bg1/board7/panel"));
    EXPECT_TRUE(active("Bg1/board7/object"));
    EXPECT_FALSE(at("Bg1/board7").collider()->enabled);
    EXPECT_TRUE(active("Bg1/show_me"));
    EXPECT_FALSE(active("Bg1/hide_me"));
}

// The board for 21 to 23, Hit_Type 1: any of them fits any free slot, each slides in from
// the left; two placed before a reload stay, and only the third slot still takes a drop.
TEST_F(Drag, AMultiHitBoardAcrossAReload) {
    begin({0, 0, 0, 0, 21, 22, 23});
    for (int h : {21, 22, 23}) {
        const std::string s = "Bg1/multi_board/panel/" + std::to_string(h);
        EXPECT_EQ(at(s).tag(), "Finish");
        EXPECT_EQ(at(s).collider()->size, (eng::Vec2{0.05f, 0.05f}));
        EXPECT_FALSE(rendered(s));
    }
    const int hits = soundCount("Objhit_snd");
    drag(picture(23), "Bg1/multi_board/panel/21");
    EXPECT_TRUE(Global::hit_arr[21]);
    EXPECT_FALSE(Global::hit_arr[23]);
    EXPECT_EQ(soundCount("Objhit_snd"), hits + 1);
    EXPECT_TRUE(rendered("Bg1/multi_board/panel/21"));
    EXPECT_FALSE(takesDrops("Bg1/multi_board/panel/21"));
    // The slide: one picture width to the left, then home over 0.3 s and a pulse.
    const float width = at("Bg1/multi_board/panel/21").spriteBounds().size().x;
    EXPECT_NEAR(at("Bg1/multi_board/panel/21").localPosition().x, -1 - width, 0.15f);  // one frame in
    wait(0.3);
    EXPECT_NEAR(at("Bg1/multi_board/panel/21").localPosition().x, -1, 1e-4);
    wait(0.1);
    EXPECT_GT(at("Bg1/multi_board/panel/21").localScale().x, 1.1f);
    wait(0.1);
    EXPECT_NEAR(at("Bg1/multi_board/panel/21").localScale().x, 1, 1e-4);
    EXPECT_EQ(Global::inv_arr.items(), (std::vector<int>{0, 0, 0, 0, 21, 22}));

    drag(picture(21), "Bg1/multi_board/panel/23");
    EXPECT_TRUE(Global::hit_arr[23]);
    wait(0.4);
    reload();
    EXPECT_TRUE(rendered("Bg1/multi_board/panel/21"));
    EXPECT_TRUE(rendered("Bg1/multi_board/panel/23"));
    EXPECT_FALSE(rendered("Bg1/multi_board/panel/22"));
    EXPECT_FALSE(takesDrops("Bg1/multi_board/panel/21"));
    EXPECT_FALSE(takesDrops("Bg1/multi_board/panel/23"));
    EXPECT_TRUE(takesDrops("Bg1/multi_board/panel/22"));
    EXPECT_EQ(at("Bg1/multi_board/panel/22").collider()->size, (eng::Vec2{0.05f, 0.05f}));
    EXPECT_TRUE(active("Bg1/multi_board/panel"));
    EXPECT_FALSE(active("Bg1/multi_board/object"));

    dragTo(picture(22), at("Bg1/multi_board/panel/21").position().xy());  // filled: back it goes
    EXPECT_FALSE(Global::hit_arr[22]);
    frames(1);
    drag(picture(22), "Bg1/multi_board/panel/22");
    EXPECT_TRUE(Global::hit_arr[22]);
    // Complete: the solved look after 0.5 s, the panel gone.
    wait(0.45);
    EXPECT_FALSE(active("Bg1/multi_board/object"));
    wait(0.1);
    EXPECT_TRUE(active("Bg1/multi_board/object"));
    EXPECT_FALSE(engine->scene().find("Bg1/multi_board/panel"));
    EXPECT_EQ(Global::inv_arr.items(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(Drag, HitType2PutsEachObjectInItsOwnSlot) {
    begin({0, 0, 0, 0, 23});
    component<HitScript>("Bg1/multi_board")->Hit_Type = 2;
    drag(picture(23), "Bg1/multi_board/panel/21");
    EXPECT_TRUE(Global::hit_arr[23]);
    EXPECT_FALSE(Global::hit_arr[21]);
    EXPECT_TRUE(rendered("Bg1/multi_board/panel/23"));
}

// The key (object 6): on "key_hit1" it sets hit 6, opens after 2.2 s and comes back to
// its slot; on "key_hit2" it sets hit 50 and, both jobs done, leaves the box.
TEST_F(Drag, TheKeyOpensBothTargetsAndComesBackOnce) {
    begin({0, 0, 0, 0, 6});
    ASSERT_EQ(at("Bg1/key_hit1").tag(), "Finish");
    drag(picture(6), "Bg1/key_hit1");
    EXPECT_TRUE(Global::hit_arr[6]);
    EXPECT_TRUE(Global::seen_arr[41]);
    EXPECT_TRUE(at(picture(6)).get<Inventory_Script>()->repeat_hit);
    EXPECT_EQ(at(picture(6)).localPosition(), (Vec3{5000, 5000, 1000}));  // out of sight
    EXPECT_FALSE(at("Bg1/key_hit1").collider()->enabled);
    EXPECT_TRUE(at("Bg1/key_hit1/panel").animation()->isPlaying());
    EXPECT_EQ(Global::inv_arr.items(), (std::vector<int>{0, 0, 0, 0, 6}));
    wait(2.15);
    EXPECT_FALSE(active("Bg1/key_hit1/object"));
    wait(0.1);
    EXPECT_TRUE(active("Bg1/key_hit1/object"));
    EXPECT_FALSE(engine->scene().find("Bg1/key_hit1/panel"));
    EXPECT_EQ(at(picture(6)).localPosition(), (Vec3{0, 0, 0}));

    drag(picture(6), "Bg1/key_hit2");
    EXPECT_TRUE(Global::hit_arr[50]);
    EXPECT_EQ(Global::inv_arr.items(), (std::vector<int>{0, 0, 0, 0}));
    wait(2.55);
    EXPECT_TRUE(active("Bg1/key_hit2/object"));
    ASSERT_TRUE(saved());
    EXPECT_TRUE(saved()->hit_arr[6]);
    EXPECT_TRUE(saved()->hit_arr[50]);
}

TEST_F(Drag, OnlyTheKeyOpensTheKeyTargets) {
    begin({0, 0, 0, 0, 7});
    drag(picture(7), "Bg1/key_hit2");
    EXPECT_FALSE(Global::hit_arr[50]);
    frames(1);
    EXPECT_EQ(at(picture(7)).localPosition(), (Vec3{0, 0, 0}));
}

// Object 9 opens inner view 1: its seen flags are set and no drag starts.
TEST_F(Drag, AContainerOpensItsInnerViewInsteadOfADrag) {
    begin({0, 0, 0, 0, 9});
    const Vec3 home = at(picture(9)).position();
    dragTo(picture(9), {0, 0});
    EXPECT_TRUE(Global::inner_open);
    EXPECT_EQ(Global::current_inner_num, 1);
    EXPECT_EQ(Global::current_inner_box, at(picture(9)));
    EXPECT_TRUE(Global::seen_arr[44]);
    EXPECT_TRUE(active("zoom_container/inner1"));
    EXPECT_FALSE(at(picture(9)).activeSelf());
    EXPECT_FALSE(at(picture(9)).get<Inventory_Script>()->dragging);
    EXPECT_EQ(at(picture(9)).position(), home);
    click("zoom_container/zoom_close");
    EXPECT_TRUE(at(picture(9)).activeSelf());
    // While an inner view is open the container drags like any object.
    game::open_inner_view(*global, 1, at(picture(9)));
    at(picture(9)).setActive(true);
    frames(1);
    press(picture(9));
    EXPECT_TRUE(at(picture(9)).get<Inventory_Script>()->dragging);
}

// A slot renamed at run time, or a flag array shorter than the numbers: the drop is refused
// with a debug line and nothing is indexed outside.
TEST_F(Drag, DropsThatWouldIndexOutsideAFlagArrayAreRefused) {
    begin({0, 0, 0, 0, 21, 7});
    at("Bg1/multi_board/panel/22").setName("200");
    drag(picture(21), "Bg1/multi_board/panel/200");
    EXPECT_EQ(logCount("hit_arr has no entry 200; the drop is refused"), 1);
    frames(1);
    EXPECT_EQ(at(picture(21)).localPosition(), (Vec3{0, 0, 0}));
    at("Bg1/multi_board/panel/200").setName("x2");
    drag(picture(21), "Bg1/multi_board/panel/x2");
    EXPECT_EQ(logCount("is not named by a hit number; the drop is refused"), 1);

    Global::hit_arr.resize(5);  // as a hand-made save file might hold
    drag(picture(7), "Bg1/board7");
    EXPECT_EQ(logCount("hit_arr has no entry 7; the drop is refused"), 1);
    EXPECT_EQ(Global::hit_arr.size(), 5u);
    EXPECT_EQ(Global::inv_arr.items(), (std::vector<int>{0, 0, 0, 0, 21, 7}));
}

TEST_F(Drag, APictureNotNamedByANumberIgnoresThePressDragAndRelease) {
    begin({0, 0, 0, 0, 7});
    at(picture(7)).setName("seven");
    const Vec3 home = at(slot(7) + "/seven").position();
    drag(slot(7) + "/seven", "Bg1/board7");
    EXPECT_EQ(logCount("is not named by an object number; the press is ignored"), 1);
    EXPECT_EQ(at(slot(7) + "/seven").position(), home);
    EXPECT_FALSE(Global::hit_arr[7]);
}

}  // namespace
}  // namespace gametest
