// The dial puzzle in zoom view 3, its turn and enter buttons bound to "rot_fun" and
// "ok_fun" as scene buttons: the angles the dial reports, entries right, wrong and past the
// end of the answer, the clue, the turn gate, the reset on leaving; and its scene check.
#include "app/game_hooks.h"
#include "items/Property.h"
#include "platform/engine.h"
#include "platform/loader/scene_loader.h"
#include "platform/null_backend.h"
#include "puzzles/rot_puzzle.h"
#include "tests/puzzles/puzzle_support.h"

namespace puzzletest {
namespace {

json button(const std::string& name, float x, const std::string& op, const std::string& picture) {
    json b = piece(name, x, -200, picture);
    b["components"] = json::array(
        {{{"type", "UiButton"}, {"target", "zoom_container/zoom3/dial"}, {"component", "rot_puzzle"}, {"operation", op}}});
    return b;
}

json dialPuzzle(json fields, int startVal = 0) {
    fields["type"] = "rot_puzzle";
    fields["round_mc"] = "zoom_container/zoom3/dial/ring";
    if (!fields.contains("mclip")) fields["mclip"] = "zoom_container/zoom3/dial/ring";
    json ring = piece("ring", 0, 60, "pictures/dial_ring.svg");
    ring["scale"] = 0.5;
    ring["components"] = json::array({{{"type", "Property"}, {"val", startVal}}});
    return {{"name", "dial"},
            {"components", json::array({fields})},
            {"children", json::array({ring, button("turn", -120, "rot_fun", "pictures/ring_button.svg"),
                                      button("enter", 120, "ok_fun", "pictures/dial_enter_button.svg")})}};
}

class Dial : public PuzzleTest {
protected:
    void start(json puzzle, bool clueSeen = true) {
        if (global) removeSaveFile();
        PuzzleScene s;
        s.view3.push_back(std::move(puzzle));
        launchPuzzle(s, eng::PlatformKind::Desktop, nullptr);
        Global::seen_arr[3] = clueSeen;
    }
    rot_puzzle& rp() { return *component<rot_puzzle>(path3("dial")); }
    int val() { return at(path3("dial/ring")).get<Property>()->val; }
    float angle() { return at(path3("dial/ring")).localRotation(); }
    void turn() {
        click(path3("dial/turn"));
        wait(0.2);
    }
    void enter() {
        click(path3("dial/enter"));
        wait(0.2);
    }
};

TEST_F(Dial, TheDialSwingsTheLongWayAndReportsItsAngles) {
    start(dialPuzzle({{"answer", "0,"}}));
    openView();
    const std::vector<int> reported{-45, 270, 225, 180, 135, 180, 225, 270, 315, 0, -45, 270};
    std::vector<int> got;
    for (size_t i = 0; i < reported.size(); ++i) {
        turn();
        got.push_back(val());
        EXPECT_NEAR(angle(), static_cast<float>((val() + 360) % 360), 1e-3f);
    }
    EXPECT_EQ(got, reported);
}

TEST_F(Dial, ARightEntryGoesOnAndTheWholeAnswerSolvesIt) {
    start(dialPuzzle({{"answer", "270,180,"}}));
    openView();
    turn();
    turn();  // 270
    enter();
    EXPECT_EQ(rp().clk_str, "270,");
    EXPECT_TRUE(rp().rot_clk);
    EXPECT_EQ(val(), 270);  // the dial stays where it is
    turn();
    turn();  // 180
    enter();
    EXPECT_TRUE(Global::code_arr[3]);
    EXPECT_FALSE(rp().rot_clk);
    press(path3("dial/enter"));  // a second entry neither turns the dial back nor reopens it
    release(path3("dial/enter"));
    EXPECT_EQ(val(), 180);
    EXPECT_EQ(rp().clk_str, "270,180,");
    EXPECT_FALSE(rp().rot_clk);
    rp().rot_fun();  // the dial no longer turns
    EXPECT_EQ(val(), 180);
    EXPECT_TRUE(Global::zoom);
    wait(0.1);  // open_fun, 0.3 s after the entry
    EXPECT_FALSE(Global::zoom);
}

TEST_F(Dial, WithoutTheClueEveryEntryIsWrong) {
    start(dialPuzzle({{"answer", "270,"}}), false);
    openView();
    turn();
    turn();
    enter();
    EXPECT_FALSE(Global::code_arr[3]);
    EXPECT_EQ(rp().clk_str, "");
    EXPECT_EQ(val(), 0);
    EXPECT_NEAR(angle(), 0, 1e-3f);
    EXPECT_TRUE(rp().rot_clk);
    EXPECT_FALSE(rp().clock_rot);
    EXPECT_EQ(logCount("Please Watch Hint"), 0);  // a wrong entry says nothing
}

TEST_F(Dial, AWrongOrOverLongEntryTurnsTheDialBackToZero) {
    start(dialPuzzle({{"answer", "270,0,"}}));
    openView();
    turn();
    turn();
    enter();  // 270: right so far
    turn();   // 225
    enter();  // "270,225," is wrong
    EXPECT_EQ(rp().clk_str, "");
    EXPECT_EQ(val(), 0);
    EXPECT_NEAR(angle(), 0, 1e-3f);
    EXPECT_FALSE(Global::code_arr[3]);

    // An entry may repeat the angle before it.
    start(dialPuzzle({{"answer", "0,0,"}}));
    openView();
    enter();
    enter();
    EXPECT_TRUE(Global::code_arr[3]);
    EXPECT_EQ(rp().clk_str, "0,0,");
}

TEST_F(Dial, ATurnWithinAFifthOfASecondOfTheLastIsIgnored) {
    start(dialPuzzle({{"answer", "0,"}}));
    openView();
    click(path3("dial/turn"));
    click(path3("dial/turn"));
    wait(0.2);
    EXPECT_EQ(val(), -45);
    turn();
    EXPECT_EQ(val(), 270);
}

TEST_F(Dial, EnterWithoutTurningEntersTheValueTheSceneGives) {
    start(dialPuzzle({{"answer", "90,"}}, 90));
    openView();
    enter();
    EXPECT_TRUE(Global::code_arr[3]);
}

TEST_F(Dial, LeavingTheViewPutsTheDialBackAtOnceAnInnerViewKeepsItsAngle) {
    start(dialPuzzle({{"answer", "180,0,"}}));
    openView();
    for (int i = 0; i < 5; ++i) turn();  // 135: now growing
    ASSERT_TRUE(rp().clock_rot);
    openInnerOverView();
    closeInner();
    EXPECT_NEAR(angle(), 135, 1e-3f);
    EXPECT_FALSE(rp().clock_rot);  // the direction is reset in every case
    turn();
    EXPECT_EQ(val(), 90);
    enter();  // not the answer's start: back to 0 over 0.2 s
    turn();
    turn();
    turn();
    turn();  // -45, 270, 225, 180
    enter();
    EXPECT_EQ(rp().clk_str, "180,");
    closeView();
    EXPECT_EQ(angle(), 0.0f);
    EXPECT_EQ(rp().clk_str, "");
    EXPECT_EQ(val(), 0);
    EXPECT_TRUE(rp().rot_clk);

    // Without mclip the dial keeps its angle.
    start(dialPuzzle({{"answer", "180,"}, {"mclip", nullptr}}));
    openView();
    turn();
    closeView();
    EXPECT_NEAR(angle(), 315, 1e-3f);
}

struct BadDial {
    const char* name;
    std::string answer;
    std::string problem;
};

class DialCheck : public testing::TestWithParam<BadDial> {};

TEST_P(DialCheck, IsReportedWithThePuzzlesPath) {
    PuzzleScene s;
    s.view3.push_back(dialPuzzle({{"answer", GetParam().answer}}));
    const auto result = loadPuzzleScene(s);
    ASSERT_EQ(result.problems.size(), 1u) << result.report();
    const std::string text = result.problems[0].text();
    EXPECT_NE(text.find("views/zoom3.json: zoom_container/zoom3/dial: rot_puzzle.answer: " + GetParam().problem),
              std::string::npos)
        << text;
}

INSTANTIATE_TEST_SUITE_P(rot_puzzle, DialCheck,
                         testing::Values(BadDial{"Empty", "", "empty"}, BadDial{"NoFinalComma", "270", "each value must be followed by"},
                                         BadDial{"NotAnAngle", "270,north,", "'north' is not a whole angle"},
                                         BadDial{"Plus", "+45,", "'+45' is not a whole angle"}),
                         [](const testing::TestParamInfo<BadDial>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace puzzletest
