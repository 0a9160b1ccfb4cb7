// move_puzzle1: twelve numbered pieces on numbered places and ring buttons "btnK"; each
// press moves every piece of ring K one place along it (puzzle::turn_ring), and the pieces
// are judged by groups of four: pieces 1 to 4, 5 to 8, 9 to 12 (and 13 to 16) must each fill
// their own set of four places, in any order. Place c is where the object "bc" stands when
// the view starts; places above the piece count are objects of their own that carry a
// `Property` (so that it records their place) and no picture.
//
// The built-in rings and groups cannot be solved by play: piece 1 starts on place 1, which
// no ring reaches. The scene may give its own: `rings` (entry K - 1: ring K's places, the
// last equal to the first), `groups` (entry g: the places of pieces 4g + 1 to 4g + 4),
// `total_objects` and `total_buttons` (the buttons the puzzle prepares itself; any "btnK"
// with a `Property` and a collider works as one). The scene check reports a button without a
// ring, a ring place with no object, and a place object above the pieces without a
// `Property`.
#pragma once

#include <string>
#include <vector>

#include "puzzles/PuzzleBase.h"
#include "puzzles/builtin_boards.h"

class move_puzzle1 : public PuzzleBase {
    ENG_COMPONENT(move_puzzle1)
public:
    static constexpr PuzzleRow kRow{.check_op = "chk_fun",
                                    .skip_notice = false,
                                    .skip_needs_view = true,
                                    .test_overlay = false};

    move_puzzle1();

    bool press = false;  // a ring has finished and the solved test is pending
    int total_buttons = 1;
    int st = 1;          // the ring being moved
    int count1 = 1;      // the step of the ring in progress
    std::vector<std::string> rings;   // empty: the built-in rings
    std::vector<std::string> groups;  // empty: the built-in target groups

    void on_clk();    // skip (taken by the pick), a piece (nothing), or a button
    void move_fun();  // ring `st` turns one place
    void check_fun() override;  // registered as "chk_fun"

    void check_scene(const eng::StagedNode& self, const eng::CheckReport& report) const override;

protected:
    void set_up() override;
    void on_pick() override { on_clk(); }
    bool answer_matches() override;
    void reset_pieces() override;

private:
    eng::GameObject place_object(int place) const;
    builtin::Rings rings_;
    std::vector<std::vector<int>> groups_;
};
