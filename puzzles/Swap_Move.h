// Swap_Move: twelve numbered pieces on twelve places, changed in two ways: by exchanging two
// pieces (select one, then a piece on a place listed for it: only places 2 and 8, and 6 and
// 12, exchange, so only pieces standing there can be selected), and by the four ring
// buttons "btn1" to "btn4", each of which moves every piece of its ring of four places one
// place along (builtin::swap_move_rings). Solved when pieces 1 to 8 stand on the places the
// answer names; where pieces 9 to 12 stand plays no part.
//
// The piece and button counts (12 and 4) are the class's; the answer test compares pieces
// 1 to 8 and is passed when all eight match.
#pragma once

#include "puzzles/SwapBoard.h"

class Swap_Move : public SwapBoard {
    ENG_COMPONENT(Swap_Move)
public:
    static constexpr PuzzleRow kRow{.pick = PuzzleRow::Pick::PieceSkipOrView};

    Swap_Move();

    int total_buttons = 4;
    int count1 = 1;  // the step of the ring move in progress

    void click_fun();  // skip (taken by the pick), ring button, view effect, selection and exchange
    void move_fun();   // the ring of the button in current_target turns one place

    void check_scene(const eng::StagedNode& self, const eng::CheckReport& report) const override;

protected:
    void set_up() override;
    void on_pick() override { click_fun(); }
    bool answer_matches() override;
    bool selectable(eng::GameObject piece) const override;
};
