// The three older swap puzzles with their built-in boards (which only the skip solves) and
// with a board the scene gives, and where they differ from Swap_All_in_One: pulses, timings,
// the blank that takes clicks, raised pieces, the global gate and `move` after a success.
#include "platform/engine.h"
#include "puzzles/backup_swaps.h"
#include "tests/puzzles/board_support.h"

namespace boardtest {
namespace {

class OlderSwaps : public BoardTest {
protected:
    void start(const std::string& type, int pieces, json fields = json::object(),
               eng::PlatformKind platform = eng::PlatformKind::Desktop) {
        startBoard({.type = type, .fields = fields, .pieces = pieces, .cols = pieces}, platform);
        openView();
        mark();
    }
    PuzzleBase& board() { return puzzleAs<PuzzleBase>(); }
    void skipAfterTenSeconds() {
        wait(10);
        ASSERT_TRUE(active("zoom_container/skip"));
        click("zoom_container/skip");
        wait(0.1);
    }
};

// ---- backup_Swap_Puzzle1 ----

TEST_F(OlderSwaps, TheFirstSwapsItsTwoPiecesButOnlyTheSkipEndsItsBuiltInBoard) {
    start("backup_Swap_Puzzle1", 2, json::object(), eng::PlatformKind::Web);
    at(piece(1)).setLocalScale({1.5f, 1.5f, 1});  // the pulse works from the scale at the click
    clickPiece(1);
    wait(0.5);
    EXPECT_GT(scale(1).x, 1.65f);
    EXPECT_LE(scale(1).x, 1.725f + 1e-3f);
    clickPiece(2);
    EXPECT_TRUE(Global::mouse_enabled);  // never closed by a move
    EXPECT_EQ(scale(1), (eng::Vec3{1, 1, 1}));
    wait(0.2);
    EXPECT_EQ(pos(1), cell(2, 2));  // a 0.2 s move
    EXPECT_EQ(val(1), 1);
    wait(0.1);  // the answer test 0.3 s after the move
    EXPECT_EQ(vals(2), (std::vector<int>{2, 1}));
    EXPECT_TRUE(board().move);
    exchange(1, 2);
    EXPECT_EQ(vals(2), (std::vector<int>{1, 2}));
    EXPECT_FALSE(Global::code_arr[3]);  // the answer wants places 12 and 5

    skipAfterTenSeconds();
    EXPECT_EQ(portalAds(), 1);
    EXPECT_TRUE(Global::code_arr[3]);
    wait(0.3);
    EXPECT_EQ(calls("ita_mid_call"), 0);
}

TEST_F(OlderSwaps, WithTheScenesAnswerTheFirstIsSolvedByPlayAndTakesNoMoreClicks) {
    start("backup_Swap_Puzzle1", 2, {{"ans_arr", {2, 1}}});
    exchange(1, 2);
    EXPECT_TRUE(Global::code_arr[3]);
    EXPECT_FALSE(board().move);  // stays closed after the success
    wait(0.3);
    EXPECT_FALSE(Global::zoom);
}

// ---- backup_empty1 ----

TEST_F(OlderSwaps, TheSlideOfThreeTestsEvenItsBlankAndKeepsTheMovedPieceRaised) {
    start("backup_empty1", 3);
    clickPiece(1);  // the blank on place 1, whose list is 2, 3: refused
    EXPECT_EQ(soundsSinceMark("clk_snd"), 1);
    EXPECT_EQ(soundsSinceMark("wrong_clk_snd"), 1);
    EXPECT_TRUE(Global::mouse_enabled);
    wait(0.45);
    EXPECT_FALSE(board().move);
    wait(0.05);  // input resumes 0.5 s after a refusal
    EXPECT_TRUE(board().move);

    clickPiece(3);  // into the blank's place
    EXPECT_EQ(soundsSinceMark("move_btn_snd"), 1);
    frames(6);
    EXPECT_GT(scale(3).x, 1.15f);  // the click pulse, up to 140 %
    wait(0.3);
    EXPECT_EQ(pos(3), cell(1, 3));  // a 0.4 s move
    EXPECT_EQ(val(3), 3);
    wait(0.1);
    EXPECT_EQ(vals(3), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(order(3), 32 + 5);  // raised until it is clicked again
    EXPECT_EQ(order(1), 32);
    EXPECT_FALSE(Global::code_arr[3]);  // b2 never reaches place 7 of three

    skipAfterTenSeconds();
    EXPECT_TRUE(Global::code_arr[3]);
}

TEST_F(OlderSwaps, WithTheScenesAnswerTheSlideOfThreeIsSolvedAndItsBlankIsCompared) {
    start("backup_empty1", 3, {{"ans_arr", {2, 1, 3}}});
    clickPiece(2);
    wait(0.5);
    EXPECT_TRUE(Global::code_arr[3]);
    EXPECT_FALSE(board().move);
}

TEST_F(OlderSwaps, TheSlideOfThreeMayNameAnotherPieceItsBlank) {
    start("backup_empty1", 3, {{"empty_val", 3}, {"ans_arr", {1, 3, 2}}});
    clickPiece(3);  // the blank now
    wait(0.6);
    EXPECT_EQ(vals(3), (std::vector<int>{1, 2, 3}));
    clickPiece(2);
    wait(0.5);
    EXPECT_TRUE(Global::code_arr[3]);
}

// ---- backup_swap_empty1 ----

TEST_F(OlderSwaps, TheTwoMoverBoardMovesOnlyItsFirstTwoPieces) {
    start("backup_swap_empty1", 4);
    clickPiece(3);  // a blank with nothing selected
    EXPECT_EQ(soundsSinceMark("clk_snd"), 0);
    clickPiece(1);
    clickPiece(3);  // place 1 lists 2, 3, 4
    EXPECT_TRUE(Global::mouse_enabled);
    wait(0.4);
    EXPECT_EQ(pos(1), cell(3, 4));
    wait(0.1);
    EXPECT_EQ(vals(4), (std::vector<int>{3, 2, 1, 4}));
    EXPECT_EQ(order(1), 32 + 5);  // the moved piece stays raised
    EXPECT_EQ(order(3), 32);
    EXPECT_EQ(puzzleAs<backup_swap_empty1>().mclip1, at(piece(1)));

    wait(0.25);
    const eng::Vec3 pulsed = scale(1);
    ASSERT_GT(pulsed.x, 1.01f);
    clickPiece(2);  // the old selection keeps the scale its pulse left
    EXPECT_EQ(scale(1), pulsed);
    EXPECT_FALSE(Global::code_arr[3]);
}

TEST_F(OlderSwaps, WithTheScenesBoardTheTwoMoverBoardIsSolvedByPlay) {
    // A row of four beds, each next to the next: the two plants keep their order and so do
    // the blanks, so the finished row names every piece's place.
    start("backup_swap_empty1", 4, {{"ans_arr", {3, 4, 1, 2}}, {"path_arr", {"2", "1,3", "2,4", "3"}}});
    auto slide = [&](int mover, int blank) {
        clickPiece(mover);
        clickPiece(blank);
        wait(0.5);
    };
    slide(2, 3);
    slide(2, 4);
    clickPiece(1);
    clickPiece(4);  // b4 is on place 3, which place 1 does not list: refused
    EXPECT_EQ(soundsSinceMark("wrong_clk_snd"), 1);
    wait(0.5);
    slide(1, 3);  // b3 stands on place 2
    EXPECT_FALSE(Global::code_arr[3]);
    slide(1, 4);
    EXPECT_EQ(vals(4), (std::vector<int>{3, 4, 1, 2}));
    EXPECT_TRUE(Global::code_arr[3]);
}

}  // namespace
}  // namespace boardtest
