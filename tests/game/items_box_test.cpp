// The inventory column: built from the saved list (four empty slots at first, the newest on
// top), the add sequence, removal closing the gap, and the scroll buttons.
#include "items/Inventory_Script.h"
#include "items/box_add.h"
#include "tests/game/items_support.h"

namespace gametest {
namespace {

constexpr float kPitch = 1.16f;

class Box : public ItemsTest {
protected:
    float y(int index) { return at("inventory/Boxes").child(index).localPosition().y; }
    // Slot k of n rests one pitch below slot k + 1, the newest at 0.
    void expectAtRest() {
        const int n = at("inventory/Boxes").childCount();
        for (int k = 0; k < n; ++k) EXPECT_NEAR(y(k), -static_cast<float>(n - 1 - k) * kPitch, 1e-4) << "slot " << k;
    }
    float columnY() { return at("inventory/Boxes").localPosition().y; }
};

TEST_F(Box, ANewGameShowsFourEmptySlots) {
    begin();
    EXPECT_EQ(column(), (std::vector<int>{0, 0, 0, 0}));
    expectAtRest();
    for (int k = 0; k < 4; ++k) {
        const eng::GameObject slot = at("inventory/Boxes").child(k);
        EXPECT_EQ(slot.localScale(), (eng::Vec3{1, 1, 1}));
        EXPECT_TRUE(slot.find("0").activeSelf());
        EXPECT_FALSE(slot.find("3").activeSelf());
        EXPECT_FALSE(slot.find("0").collider()->enabled) << "the empty look never takes a press";
    }
    EXPECT_FLOAT_EQ(box_add::init_box_pos, 0.99f);
}

TEST_F(Box, ASavedListIsBuiltInOrderNewestOnTop) {
    begin({0, 0, 0, 0, 7, 3, 9});
    EXPECT_EQ(column(), (std::vector<int>{0, 0, 0, 0, 7, 3, 9}));
    expectAtRest();
    EXPECT_NEAR(at(slot(9)).position().y, 0.99f, 1e-4);
    for (int item : {7, 3, 9}) {
        const eng::BoxCollider2D* c = at(picture(item)).collider();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->isTrigger);
        EXPECT_EQ(c->size, (eng::Vec2{0.5f, 0.5f}));
    }
}

TEST_F(Box, TheFirstObjectGoesOnTopAndTheEmptiesMoveDown) {
    begin();
    press("Bg1/obj3");
    wait(0.35);
    // Room is made at once: every slot one pitch lower, the top place kept.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(y(k), -static_cast<float>(4 - k) * kPitch, 1e-4);
    EXPECT_EQ(at("inventory/Boxes").childCount(), 4);
    wait(0.4);
    EXPECT_EQ(column(), (std::vector<int>{0, 0, 0, 0, 3}));
    expectAtRest();
}

// With the column scrolled (its world y 1.0 or more), an add first brings it back to its
// rest over 0.7 s.
TEST_F(Box, AScrolledColumnComesBackBeforeAnAdd) {
    begin({0, 0, 0, 0, 7, 9});
    click("inventory/i_btn/ipanel_down");
    wait(0.6);
    ASSERT_NEAR(columnY(), 0.99f + kPitch, 1e-4);
    wait(0.3);
    press("Bg1/obj3");
    wait(0.35);
    EXPECT_GT(columnY(), 0.99f);
    wait(0.4);
    EXPECT_NEAR(columnY(), 0.99f, 1e-4);
}

TEST_F(Box, RemovingTheNewestLeavesTheOthersAndTheOldestLiftsTheEmpties) {
    begin({0, 0, 0, 0, 7, 3, 9});
    // The newest goes: every older slot rises into its place, the order stays.
    global->iobj_remove_fun(9);
    wait(0.4);
    EXPECT_EQ(column(), (std::vector<int>{0, 0, 0, 0, 7, 3}));
    expectAtRest();
    EXPECT_NEAR(at(slot(3)).localPosition().y, 0, 1e-4);

    // The oldest real object goes: the empties below it rise, the newer one above stays.
    global->iobj_remove_fun(7);
    frames(1);
    EXPECT_NEAR(at(slot(3)).localPosition().y, 0, 1e-4);
    EXPECT_LT(y(3), -kPitch);  // the empty just below starts from two pitches down
    wait(0.4);
    EXPECT_EQ(column(), (std::vector<int>{0, 0, 0, 0, 3}));
    expectAtRest();
}

// Two removals while the first lift is still under way: every slot still ends at its place
// (a lift is to the slot's place in the column, not one pitch from where it happens to be).
TEST_F(Box, QuickRemovalsEndWithEverySlotInPlace) {
    begin({0, 0, 0, 0, 7, 3, 9});
    global->iobj_remove_fun(9);
    global->iobj_remove_fun(7);  // the same frame
    frames(6);
    global->iobj_remove_fun(3);  // while the lifts run
    wait(0.4);
    EXPECT_EQ(column(), (std::vector<int>{0, 0, 0, 0}));
    expectAtRest();
}

TEST_F(Box, TheArrowsScrollOnePitchAndStopAtEitherEnd) {
    begin({0, 0, 0, 0, 7, 3});
    // The newest slot is below the up button: nothing above.
    click("inventory/i_btn/ipanel_up");
    wait(0.7);
    EXPECT_NEAR(columnY(), 0.99f, 1e-4);
    // Two slots hide below the down button: two steps down, then the end.
    for (int step = 1; step <= 3; ++step) {
        click("inventory/i_btn/ipanel_down");
        wait(0.7);
        EXPECT_NEAR(columnY(), 0.99f + static_cast<float>(std::min(step, 2)) * kPitch, 1e-4) << step;
    }
    click("inventory/i_btn/ipanel_up");
    wait(0.7);
    EXPECT_NEAR(columnY(), 0.99f + kPitch, 1e-4);
}

TEST_F(Box, TwoPressesWithinSixTenthsOfASecondMoveTheColumnOnce) {
    begin({0, 0, 0, 0, 7, 3});
    click("inventory/i_btn/ipanel_down");
    EXPECT_FALSE(Global::i_box_move);
    wait(0.3);  // the button's own gate is open again, the column's is not
    click("inventory/i_btn/ipanel_down");
    wait(0.2);
    EXPECT_NEAR(columnY(), 0.99f + kPitch, 1e-4);
    wait(0.2);
    EXPECT_TRUE(Global::i_box_move);
    click("inventory/i_btn/ipanel_down");
    wait(0.6);
    EXPECT_NEAR(columnY(), 0.99f + 2 * kPitch, 1e-4);
}

// Only the slots between the buttons take presses; scrolling brings the others in.
TEST_F(Box, APictureInAScrolledOutSlotCannotBePressed) {
    begin({7, 0, 0, 0, 3});
    EXPECT_FALSE(at(picture(7)).collider()->enabled);
    EXPECT_TRUE(at(picture(3)).collider()->enabled);
    const eng::Vec3 home = at(picture(7)).localPosition();
    press(picture(7));  // what is under the pointer there is not the picture
    EXPECT_FALSE(at(picture(7)).get<Inventory_Script>()->dragging);
    engine->input().releasePointer();
    frames(1);
    EXPECT_EQ(at(picture(7)).localPosition(), home);

    click("inventory/i_btn/ipanel_down");
    wait(0.7);
    EXPECT_TRUE(at(picture(7)).collider()->enabled);
    EXPECT_FALSE(at(picture(3)).collider()->enabled);  // now above the up button
}

// The bundled game's slot window shows four slots whole: with four objects held, at rest and
// scrolled by a step, no slot is cut by its edge (each lies wholly inside it or wholly outside).
class BundledColumn : public GameTest {};

TEST_F(BundledColumn, TheSlotWindowCutsNoSlot) {
    launch(Launch{}.from(savedGame("four_held")));
    resumeGame();
    wait(0.5);
    const eng::GameObject window = at("inventory/slot_window");
    const eng::SpriteInfo* mask = engine->assets().sprite(window.mask()->sprite);
    ASSERT_NE(mask, nullptr);
    const eng::Affine2 w = window.worldMatrix();
    const eng::Vec2 half{mask->worldSize().x * w.a / 2, mask->worldSize().y * w.d / 2};
    const eng::Vec2 centre{w.tx, w.ty};
    auto check = [&](const char* when) {
        int whole = 0;
        for (int k = 0; k < at("inventory/Boxes").childCount(); ++k) {
            const eng::Rect slot = at("inventory/Boxes").child(k).spriteBounds();
            const bool in = slot.min.y >= centre.y - half.y && slot.max.y <= centre.y + half.y;
            const bool out = slot.max.y <= centre.y - half.y || slot.min.y >= centre.y + half.y;
            EXPECT_TRUE(in || out) << when << ": slot " << k << " (y " << slot.min.y << " to " << slot.max.y
                                   << ") is cut by the window (y " << centre.y - half.y << " to " << centre.y + half.y << ")";
            whole += in;
        }
        EXPECT_EQ(whole, 4) << when;
    };
    check("at rest");
    click("inventory/i_btn/ipanel_down");
    wait(0.7);
    check("scrolled by a step");
}

}  // namespace
}  // namespace gametest
