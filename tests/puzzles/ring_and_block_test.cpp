// move_puzzle1 (rings of places turned by buttons, pieces judged by groups of four) and
// Cube_Escape_pz (blocks dropped and lifted between two rows, the lower row carried by the
// mover).
#include <algorithm>
#include <array>
#include <deque>
#include <map>

#include "platform/engine.h"
#include "puzzles/Cube_Escape_pz.h"
#include "puzzles/move_puzzle1.h"
#include "tests/puzzles/board_support.h"

namespace boardtest {
namespace {

using puzzletest::piece;

// ---- move_puzzle1 ----

// A button "btnK" with its own Property (the puzzle prepares only btn1 itself).
json button(int k, float x, float y) {
    json b = piece("btn" + std::to_string(k), x, y, "pictures/ring_button.svg");
    if (k != 1) b["components"] = json::array({{{"type", "Property"}}});
    return b;
}

// A place with no piece: an object with a Property and no picture.
json place(int p, eng::Vec3 at) {
    return {{"name", "b" + std::to_string(p)}, {"position", {at.x, at.y}}, {"components", json::array({{{"type", "Property"}}})}};
}

class RingPuzzle : public BoardTest {
protected:
    // Twelve pieces on a 4 x 4 grid of sixteen places, the last four empty; the built-in
    // rings and groups unless `fields` gives others.
    void start(json fields = json::object(), int pieces = 12, int places = 16, std::vector<int> buttons = {1, 2, 5, 7}) {
        json extra = json::array();
        for (int p = pieces + 1; p <= places; ++p) extra.push_back(place(p, cell(p, 4)));
        for (size_t i = 0; i < buttons.size(); ++i) extra.push_back(button(buttons[i], 380, 150 - 90 * static_cast<float>(i)));
        startBoard({.type = "move_puzzle1", .fields = fields, .pieces = pieces, .cols = 4, .extra = extra,
                    .dress = [](json& p, int) { p.erase("collider"); }});  // pieces take no press
        openView();
        mark();
    }
    void press(int k, double settle = 0.55) {
        click(path3("puzzle/btn" + std::to_string(k)));
        wait(settle);
    }
    move_puzzle1& board() { return puzzleAs<move_puzzle1>(); }
};

TEST_F(RingPuzzle, RingOneTurnsItsSixPiecesOnePlaceAndSixPressesRestoreThem) {
    start();
    EXPECT_EQ(prop(3).id, "b_num");
    press(1, 0.0);
    EXPECT_EQ(soundsSinceMark("clk_snd"), 1);
    EXPECT_FALSE(board().move);
    frames(6);
    EXPECT_GT(at(path3("puzzle/btn1")).localScale().x, 1.05f);  // the button's pulse
    wait(0.5);
    EXPECT_TRUE(board().move);
    // 7 to 8, 8 to 9, 9 to 12, 12 to 11, 11 to 10, 10 to 7
    EXPECT_EQ(vals(12), (std::vector<int>{1, 2, 3, 4, 5, 6, 8, 9, 12, 7, 10, 11}));
    EXPECT_EQ(pos(9), cell(12, 4));
    EXPECT_EQ(at(path3("puzzle/btn1")).localScale(), (eng::Vec3{1, 1, 1}));
    for (int n = 0; n < 5; ++n) press(1);
    EXPECT_EQ(vals(12), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_FALSE(Global::code_arr[3]);
}

TEST_F(RingPuzzle, ATwoPlaceRingExchangesItsPieces) {
    start();
    press(7);  // 11 and 8
    EXPECT_EQ(val(11), 8);
    EXPECT_EQ(val(8), 11);
    EXPECT_EQ(pos(11), cell(8, 4));
}

TEST_F(RingPuzzle, AnEmptyPlaceOnARingIsPassedOverAndThePuzzleTakesPressesAgain) {
    start();
    press(2);  // 10, 13, 6, 14: places 13 and 14 start empty
    EXPECT_EQ(val(10), 13);
    EXPECT_EQ(val(6), 14);
    EXPECT_EQ(pos(10), cell(13, 4));
    EXPECT_TRUE(board().move);
    EXPECT_FALSE(board().press);
    press(2);  // the two pieces go on: 13 to 6, 14 to 10
    EXPECT_EQ(val(10), 6);
    EXPECT_EQ(val(6), 10);
    press(5);  // 2 and the empty 14
    EXPECT_EQ(val(2), 14);
}

TEST_F(RingPuzzle, NoPressIsTakenWhileARingTurnsAndUntilTheSolvedTest) {
    start();
    press(7, 0.0);
    wait(0.35);
    press(7, 0.0);  // ignored
    wait(0.2);
    EXPECT_EQ(val(11), 8);
    press(7);
    EXPECT_EQ(val(11), 11);
}

TEST_F(RingPuzzle, PiecesCountInTheirGroupInAnyOrder) {
    // Four pieces whose group is places 5 to 8; two rings carry them there crosswise.
    start({{"total_objects", 4}, {"total_buttons", 2}, {"rings", {"1,6,3,8,1", "2,5,4,7,2"}}, {"groups", {"5,6,7,8"}}},
          4, 8, {1, 2});
    press(1);
    EXPECT_EQ(vals(4), (std::vector<int>{6, 2, 8, 4}));
    EXPECT_FALSE(Global::code_arr[3]);
    press(2);
    EXPECT_EQ(vals(4), (std::vector<int>{6, 5, 8, 7}));
    EXPECT_TRUE(Global::code_arr[3]);
    EXPECT_FALSE(board().move);
    EXPECT_TRUE(board().press);
}

TEST_F(RingPuzzle, TheSkipNeedsTheViewOpenAndShowsNoNoticeAndNoOverlay) {
    start();
    EXPECT_FALSE(active("testing_mc"));  // this puzzle leaves the test overlay alone
    wait(10);
    EXPECT_TRUE(active("zoom_container/skip"));
    EXPECT_EQ(at("inventory/ad_alert").localPosition(), (eng::Vec3{0, 5, 0}));
    click("zoom_container/skip");
    wait(0.1);
    EXPECT_TRUE(Global::code_arr[3]);
}

TEST_F(RingPuzzle, AnInnerViewKeepsTheRingsAndClosingPutsThePiecesBack) {
    start();
    press(1);
    openInnerOverView();
    closeInner();
    EXPECT_EQ(val(7), 8);
    press(1, 0.1);
    closeView();  // while the ring turns
    wait(0.6);
    EXPECT_EQ(vals(12), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(pos(i), cell(i, 4)) << i;
    openView();
    EXPECT_TRUE(board().move);
}

// ---- Cube_Escape_pz ----

class BlockPuzzle : public BoardTest {
protected:
    static eng::Vec3 slotAt(int n) {
        const int col = (n - 1) % 5;
        return {static_cast<float>(col - 2) * 110, n <= 5 ? 120.0f : -80.0f, 0};
    }
    // With `fixedButtons` the buttons stand beside the mover's rail, not on the mover.
    // `startSlots`: where blocks 1 to 3 start (the class's own start unless given).
    void start(bool fixedButtons = false, std::vector<int> startSlots = {}) {
        json extra = json::array();
        for (int n = 1; n <= 10; ++n) {
            const eng::Vec3 s = slotAt(n);
            extra.push_back(puzzletest::piece("h" + std::to_string(n), s.x, s.y, "pictures/tile_9.svg", 32));
        }
        const std::vector<int> start = startSlots.empty() ? std::vector<int>{1, 3, 5} : startSlots;
        for (int k = 1; k <= 3; ++k) {
            const eng::Vec3 s = slotAt(start[static_cast<size_t>(k - 1)]);
            extra.push_back({{"name", "b" + std::to_string(k)},
                             {"position", {s.x, s.y}},
                             {"sprite", {{"picture", "pictures/tile_" + std::to_string(k) + ".svg"}, {"order", 34}}}});
        }
        json mover = {{"name", "mover"}, {"position", {0, -220}}};
        if (fixedButtons) {
            extra.push_back(puzzletest::piece("btn1", -330, -220, "pictures/ring_button.svg", 35));
            extra.push_back(puzzletest::piece("btn2", 330, -220, "pictures/ring_button.svg", 35));
        } else {
            mover["children"] = json::array({puzzletest::piece("btn1", -70, 0, "pictures/ring_button.svg", 35),
                                             puzzletest::piece("btn2", 70, 0, "pictures/ring_button.svg", 35)});
        }
        extra.push_back(mover);
        json fields = json::object();
        if (!startSlots.empty()) fields["start_slots"] = startSlots;
        startBoard({.type = "Cube_Escape_pz", .fields = fields, .pieces = 0, .extra = extra});
        openView();
        mark();
    }
    void hit(const std::string& name, double settle = 0.65) {
        click(path3("puzzle/" + name));
        wait(settle);
    }
    int slotOf(int k) { return component<Property>(path3("puzzle/b" + std::to_string(k)))->pos; }
    std::vector<int> slots() { return {slotOf(1), slotOf(2), slotOf(3)}; }
    eng::GameObject held(int n) { return component<Property>(path3("puzzle/h" + std::to_string(n)))->clip_mc; }
    Cube_Escape_pz& board() { return puzzleAs<Cube_Escape_pz>(); }
};

// Buttons beside the rail stay where they are: pressing the same place again steps the
// mover again. Buttons on the mover travel with it, so the same place then misses.
TEST_F(BlockPuzzle, FixedButtonsBesideTheRailTakeRepeatedPressesInOnePlace) {
    struct Case {
        bool fixed;  // beside the rail, else on the mover
    };
    for (const Case& c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.fixed ? "fixed" : "on the mover");
        start(c.fixed);
        const std::string btn2 = c.fixed ? "btn2" : "mover/btn2";
        const std::string btn1 = c.fixed ? "btn1" : "mover/btn1";
        const eng::Vec2 one = at(path3("puzzle/" + btn1)).colliderBounds().center();
        hit(btn2);
        ASSERT_EQ(board().mover_column(), 4);
        EXPECT_EQ(at(path3("puzzle/" + btn1)).colliderBounds().center() == one, c.fixed);
        tap(one);
        wait(0.65);
        EXPECT_EQ(board().mover_column(), c.fixed ? 3 : 4) << "the press at btn1's first place";
        tap(one);
        wait(0.65);
        EXPECT_EQ(board().mover_column(), c.fixed ? 2 : 4);
    }
}

TEST_F(BlockPuzzle, ADropFallsIntoTheSlotBelowAndALiftRisesBack) {
    start();
    hit("h3", 0.0);
    EXPECT_FALSE(board().move);
    wait(0.5);
    EXPECT_EQ(slots(), (std::vector<int>{1, 8, 5}));
    EXPECT_EQ(at(path3("puzzle/b2")).localPosition(), slotAt(8));
    EXPECT_EQ(held(8), at(path3("puzzle/b2")));
    EXPECT_FALSE(held(3));
    EXPECT_TRUE(board().move);  // the solved test failed and opened input again
    hit("h8");
    EXPECT_EQ(slots(), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(held(3), at(path3("puzzle/b2")));
    EXPECT_EQ(soundsSinceMark("clk_snd") + soundsSinceMark("wrong_clk_snd"), 0);  // no feedback at all
}

TEST_F(BlockPuzzle, TheEndSlotsDropOnlyWithTheMoverBesideThem) {
    start();
    hit("h1");  // mover at 3
    hit("h5");
    EXPECT_EQ(slots(), (std::vector<int>{1, 3, 5}));
    hit("mover/btn1");
    EXPECT_EQ(board().mover_column(), 2);
    EXPECT_EQ(at(path3("puzzle/mover")).localPosition().x, slotAt(2).x);
    hit("mover/btn1");  // no further than column 2
    EXPECT_EQ(board().mover_column(), 2);
    hit("h1");
    EXPECT_EQ(slotOf(1), 6);
    hit("h5");  // not at column 2
    EXPECT_EQ(slotOf(3), 5);
}

TEST_F(BlockPuzzle, TheMoverCarriesTheLowerRowBetweenColumnsTwoAndFour) {
    start();
    hit("h3");  // b2 to 8
    hit("mover/btn2");
    EXPECT_EQ(board().mover_column(), 4);
    EXPECT_EQ(slotOf(2), 9);
    EXPECT_EQ(held(9), at(path3("puzzle/b2")));
    EXPECT_FALSE(held(8));
    EXPECT_EQ(at(path3("puzzle/b2")).localPosition(), slotAt(9));
    hit("mover/btn2");  // no further than column 4
    EXPECT_EQ(slotOf(2), 9);
    hit("h5");  // b3 to 10
    hit("mover/btn1");
    EXPECT_EQ(board().mover_column(), 3);
    EXPECT_EQ(slots(), (std::vector<int>{1, 8, 9}));
    EXPECT_EQ(held(9), at(path3("puzzle/b3")));
    EXPECT_EQ(held(8), at(path3("puzzle/b2")));
    EXPECT_FALSE(held(10));
}

TEST_F(BlockPuzzle, AStepWithNoLowerBlockMovesOnlyTheMoverAndPressesDuringAMoveAreIgnored) {
    start();
    hit("mover/btn1", 0.3);
    hit("mover/btn1", 0.0);  // the step still runs (0.6 s until presses count again)
    hit("h1", 0.35);
    EXPECT_EQ(board().mover_column(), 2);
    EXPECT_EQ(slots(), (std::vector<int>{1, 3, 5}));
    hit("h1");
    EXPECT_EQ(slotOf(1), 6);
}

TEST_F(BlockPuzzle, NoStepCarriesABlockOffEitherEndOfTheLowerRow) {
    start();
    // Past slot 10: b2 dropped from slot 4 with the mover at column 2.
    hit("mover/btn1");
    hit("h3");          // b2 to 8
    hit("mover/btn2");  // b2 on 9
    hit("h9");          // b2 up to 4
    hit("mover/btn1");
    hit("h4");          // b2 down to 9, column 2
    hit("mover/btn2");  // b2 on 10, column 3
    ASSERT_EQ(slotOf(2), 10);
    hit("mover/btn2", 0.0);
    EXPECT_TRUE(board().move);  // refused at once, without feedback
    EXPECT_EQ(board().mover_column(), 3);
    EXPECT_EQ(slotOf(2), 10);

    // Onto slot 5: b2 dropped from slot 2 with the mover at column 4.
    start();
    hit("h3");          // b2 to 8
    hit("mover/btn1");  // b2 on 7
    hit("h7");          // b2 up to 2
    hit("mover/btn2");
    hit("mover/btn2");  // column 4
    hit("h2");          // b2 down to 7
    hit("mover/btn1");  // b2 on 6, column 3
    ASSERT_EQ(slotOf(2), 6);
    hit("mover/btn1");
    EXPECT_EQ(board().mover_column(), 3);
    EXPECT_EQ(slotOf(2), 6);
    EXPECT_EQ(held(6), at(path3("puzzle/b2")));
    EXPECT_EQ(held(5), at(path3("puzzle/b3")));
}

TEST_F(BlockPuzzle, ThreeNeighboursInReverseOrderOnTheLowerRowSolveIt) {
    start();
    // Found by a search of every state the rules allow.
    const std::vector<std::string> moves{"btn2", "h5", "btn1", "h9", "btn2", "h4", "btn1", "btn1", "h1",
                                         "h7",   "btn2", "h3", "btn2", "h8", "btn1", "h2", "btn1", "h3"};
    for (const std::string& m : moves) {
        EXPECT_FALSE(Global::code_arr[3]) << m;
        hit(m[0] == 'b' ? "mover/" + m : m);
    }
    EXPECT_EQ(slots(), (std::vector<int>{8, 7, 6}));
    EXPECT_TRUE(Global::code_arr[3]);
    EXPECT_FALSE(board().move);
}

// The rules as a search: every state (three block slots and the mover's column) reached in
// the fewest presses, until a drop solves it. The bundled machine starts ochre, teal, red in
// the middle slots (block 1 on 3, 2 on 2, 3 on 4), which a player can solve in ten presses.
namespace cube {
struct State {
    std::array<int, 3> slot;
    int column;
    auto operator<=>(const State&) const = default;
};
bool solved(const std::array<int, 3>& s) { return s[2] >= 6 && s[1] == s[0] - 1 && s[2] == s[0] - 2; }
// The fewest presses from `start` to a solving drop, with one such run of presses.
std::pair<int, std::vector<std::string>> fewestPresses(State start) {
    std::map<State, std::pair<State, std::string>> came;
    std::deque<State> todo{start};
    came[start] = {start, ""};
    auto path = [&](State s, std::string last) {
        std::vector<std::string> out{last};
        for (; !(s == start); s = came[s].first) out.insert(out.begin(), came[s].second);
        return std::pair<int, std::vector<std::string>>{static_cast<int>(out.size()), out};
    };
    while (!todo.empty()) {
        const State s = todo.front();
        todo.pop_front();
        std::vector<std::pair<State, std::string>> next;
        auto taken = [&](int n) { return std::find(s.slot.begin(), s.slot.end(), n) != s.slot.end(); };
        for (int k = 0; k < 3; ++k) {
            const int n = s.slot[static_cast<size_t>(k)];
            State t = s;
            if (n <= 5) {
                if ((n == 1 && s.column != 2) || (n == 5 && s.column != 4) || taken(n + 5)) continue;
                t.slot[static_cast<size_t>(k)] = n + 5;
                if (solved(t.slot)) return path(s, "h" + std::to_string(n));
            } else {
                if (taken(n - 5)) continue;
                t.slot[static_cast<size_t>(k)] = n - 5;
            }
            next.push_back({t, "h" + std::to_string(n)});
        }
        for (const auto& [btn, step] : {std::pair{2, 1}, std::pair{1, -1}}) {
            if ((step > 0 && s.column > 3) || (step < 0 && s.column < 3)) continue;
            State t = s;
            t.column += step;
            bool fits = true;
            for (int& n : t.slot)
                if (n >= 6) fits = fits && (n += step) >= 6 && n <= 10;
            if (fits) next.push_back({t, "btn" + std::to_string(btn)});
        }
        for (const auto& [t, press] : next)
            if (!came.count(t)) {
                came[t] = {s, press};
                todo.push_back(t);
            }
    }
    return {0, {}};
}
}  // namespace cube

// A player should reach the answer in at most twelve presses.
TEST_F(BlockPuzzle, TheBundledStartIsWithinTwelvePressesAndTheSearchsPressesSolveIt) {
    struct Case {
        std::vector<int> start;
        bool withinTwelve;
    };
    // The class's own start (18 presses), then the bundled machine's.
    for (const Case& c : {Case{{1, 3, 5}, false}, Case{{3, 2, 4}, true}}) {
        SCOPED_TRACE(::testing::PrintToString(c.start));
        const auto [presses, run] = cube::fewestPresses({{c.start[0], c.start[1], c.start[2]}, 3});
        ASSERT_GT(presses, 0) << "no way to the answer";
        EXPECT_EQ(presses <= 12, c.withinTwelve) << presses << " presses";
        start(false, c.start);
        EXPECT_EQ(slots(), c.start);
        for (size_t i = 0; i < run.size(); ++i) {
            EXPECT_FALSE(Global::code_arr[3]) << "solved before press " << i + 1;
            hit(run[i][0] == 'b' ? "mover/" + run[i] : run[i]);
        }
        EXPECT_TRUE(Global::code_arr[3]) << "after the search's " << run.size() << " presses";
    }
}

TEST_F(BlockPuzzle, TheStartOrderOnTheLowerRowOrABlockLeftAboveDoesNotSolveIt) {
    start();
    hit("mover/btn1");
    hit("h1");          // b1 on 6
    hit("mover/btn2");  // b1 on 7
    hit("h3");          // b2 on 8: b1 below b2, b3 still above
    EXPECT_FALSE(Global::code_arr[3]);
    hit("mover/btn2");  // 8 and 9
    hit("h5");          // b3 on 10: the three side by side, in the start order
    EXPECT_EQ(slots(), (std::vector<int>{8, 9, 10}));
    EXPECT_FALSE(Global::code_arr[3]);
    EXPECT_TRUE(board().move);
}

TEST_F(BlockPuzzle, SkippingSolvesItAndLeavingPutsEverythingBack) {
    start();
    hit("h3");
    hit("mover/btn2", 0.1);
    closeView();
    wait(0.6);
    EXPECT_EQ(slots(), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(at(path3("puzzle/b2")).localPosition(), slotAt(3));
    EXPECT_EQ(at(path3("puzzle/mover")).localPosition(), (eng::Vec3{0, -220, 0}));
    EXPECT_EQ(board().mover_column(), 3);
    EXPECT_EQ(held(3), at(path3("puzzle/b2")));
    EXPECT_FALSE(held(8));
    openView();
    wait(10);
    click("zoom_container/skip");
    wait(0.1);
    EXPECT_TRUE(Global::code_arr[3]);
}

}  // namespace
}  // namespace boardtest
