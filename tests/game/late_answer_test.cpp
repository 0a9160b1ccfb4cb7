// A puzzle's delayed answer test belongs to the view the puzzle was opened in. The cellar's
// sorting machine (zoom 11) tests its answer 0.5 s after a drop and 0.1 s after a skip without
// closing input, so the player can close its view and open the chest (zoom 9) before the test
// runs: the machine is still solved, its own trigger takes the solved look, and the chest's
// view, flag and trigger stay as they are — even when the chest were the final view.
#include "items/Property.h"
#include "scenes/Zoom_Touch.h"
#include "tests/game/game_support.h"

namespace gametest {
namespace {

const char* const kMachine = "zoom_container/zoom11/machine/";

class LateAnswer : public GameTest {
protected:
    // The second part's save in the cellar with the chest unsolved again, the machine open.
    void openMachine() {
        launch(Launch{}.from(savedGame("second_part")));
        resumeGame();
        wait(0.5);
        Global::code_arr[9] = false;
        at("Bg" + std::to_string(Global::current_bg)).setActive(false);
        Global::current_bg = 5;
        at("Bg5").setActive(true);
        wait(0.5);
        ASSERT_TRUE(active("Bg5/mach11"));
        ASSERT_TRUE(active("Bg5/chst9"));
        click("Bg5/mach11");
        wait(0.3);
        ASSERT_TRUE(active("zoom_container/zoom11"));
    }
    static constexpr const char* kLastDrop = "h2";
    // Every move of the answer but the last drop (slot 2).
    void playAllButLastDrop() {
        const char* moves[] = {"h2", "btn2", "h4", "btn1", "btn1", "h7", "btn2", "h3", "btn2"};
        for (const char* m : moves) {
            click(std::string(kMachine) + m);
            wait(0.65);
        }
        ASSERT_FALSE(Global::code_arr[11]);
    }
    void closeAndOpen(const char* trigger) {
        click("zoom_container/zoom_close");
        wait(0.2);
        if (trigger) click(trigger);
    }
};

enum class Finish { LastDrop, Skip };

struct LeftCase {
    const char* name;
    Finish finish;
    const char* opened;  // the trigger the player opens after closing the machine; none: the room
    bool chestFinal;     // the chest's trigger ends the game when solved
};

class LeftTheView : public LateAnswer, public ::testing::WithParamInterface<LeftCase> {};

// Solved while the player is elsewhere: the flag and the save are the machine's, its trigger
// goes off and shows the star coin; what the player opened stays open and usable.
TEST_P(LeftTheView, SolvesThePuzzleAndLeavesTheOpenViewAlone) {
    const LeftCase& c = GetParam();
    openMachine();
    if (c.chestFinal) {
        Global::seen_arr[9] = true;  // the chest's clue read: a test run for view 9 would pass
        component<Zoom_Touch>("Bg5/chst9")->char_scale = 1.5f;
    }
    if (c.finish == Finish::LastDrop) {
        playAllButLastDrop();
        click(std::string(kMachine) + kLastDrop);
    } else {
        wait(10.0);
        ASSERT_TRUE(active("zoom_container/skip"));
        click("zoom_container/skip");
    }
    closeAndOpen(c.opened);
    const bool chestOpen = c.opened != nullptr;
    EXPECT_EQ(Global::zoom, chestOpen);
    wait(2.5);  // the test, the opening 0.3 s later and the trigger's 1 s

    EXPECT_TRUE(Global::code_arr[11]) << "the machine is solved";
    ASSERT_TRUE(saved());
    EXPECT_TRUE(saved()->code_arr[11]);
    EXPECT_FALSE(Global::code_arr[9]) << "the chest is not";
    EXPECT_FALSE(at("Bg5/mach11").collider()->enabled);
    EXPECT_TRUE(at("Bg5/obj3").activeSelf()) << "the machine's star coin";
    EXPECT_FALSE(at("Bg5/obj12").activeSelf());
    EXPECT_TRUE(at("Bg5/chst9").collider()->enabled);
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_EQ(Global::zoom, chestOpen) << "the view the player opened stays open";
    if (chestOpen) {
        EXPECT_EQ(Global::current_zoom, 9);
        EXPECT_TRUE(active("zoom_container/zoom9"));
        EXPECT_TRUE(active("zoom_container/zoom_close"));
        EXPECT_FALSE(active("Bg5"));
    } else {
        EXPECT_TRUE(active("Bg5"));
    }
    wait(6.0);
    EXPECT_FALSE(active("complete")) << "no finale from the machine";
    EXPECT_FALSE(active("GameComplete"));
    EXPECT_EQ(Global::zoom, chestOpen);
}

INSTANTIATE_TEST_SUITE_P(Machine, LeftTheView,
                         ::testing::Values(LeftCase{"LastDropThenChest", Finish::LastDrop, "Bg5/chst9", false},
                                           LeftCase{"LastDropThenRoom", Finish::LastDrop, nullptr, false},
                                           LeftCase{"LastDropThenFinalChest", Finish::LastDrop, "Bg5/chst9", true},
                                           LeftCase{"SkipThenFinalChest", Finish::Skip, "Bg5/chst9", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Closed and opened again before the test: the pieces were kept, so the test solves the
// puzzle in its own view, which then closes as after any success.
TEST_F(LateAnswer, ReopenedBeforeTheTestSolvesInItsView) {
    openMachine();
    playAllButLastDrop();
    click(std::string(kMachine) + kLastDrop);
    closeAndOpen("Bg5/mach11");
    EXPECT_TRUE(active("zoom_container/zoom11"));
    wait(2.5);
    EXPECT_TRUE(Global::code_arr[11]);
    EXPECT_FALSE(Global::zoom);
    EXPECT_FALSE(active("zoom_container/zoom11"));
    EXPECT_TRUE(active("Bg5"));
    EXPECT_TRUE(active("Bg5/obj3"));
    EXPECT_TRUE(Global::mouse_enabled);
}

// A drop that is not the answer, with the view closed before its test: the test fails and
// the pieces are put back then, as a close puts them back when no test waits.
TEST_F(LateAnswer, AFailedLateTestPutsThePiecesBack) {
    openMachine();
    const std::string block = std::string(kMachine) + "b2";
    const eng::Vec3 home = at(block).localPosition();
    click(std::string(kMachine) + "h2");  // block 2 down from its start slot
    closeAndOpen(nullptr);
    EXPECT_EQ(component<Property>(block)->pos, 7) << "kept while the test waits";
    wait(1.0);
    EXPECT_FALSE(Global::code_arr[11]);
    EXPECT_EQ(component<Property>(block)->pos, 2);
    EXPECT_EQ(at(block).localPosition(), home);
    click("Bg5/mach11");
    EXPECT_TRUE(active("zoom_container/zoom11"));
    EXPECT_EQ(component<Property>(block)->pos, 2);
}

}  // namespace
}  // namespace gametest
