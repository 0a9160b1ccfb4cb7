// Count_Equal_Swap: nine tiles numbered 1 to 9 (`Property.pro`) on a 3 x 3 board; the player
// exchanges tiles on orthogonally neighbouring places until every row and every column adds
// up to 15. The diagonals are not tested, so any of the 72 such squares solves it (the 8
// magic squares among them). The answer test runs after an exchange or a skip, never on the
// start arrangement.
#pragma once

#include <array>

#include "puzzles/SwapBoard.h"

class Count_Equal_Swap : public SwapBoard {
    ENG_COMPONENT(Count_Equal_Swap)
public:
    static constexpr PuzzleRow kRow{.pick = PuzzleRow::Pick::PieceSkipOrView};

    Count_Equal_Swap();

    std::array<int, 10> cnt_arr{};  // entry p (1 to 9): the number on place p

    void click_fun() { swap_click(); }

    void check_scene(const eng::StagedNode& self, const eng::CheckReport& report) const override;

protected:
    void set_up() override;
    void on_pick() override { click_fun(); }
    bool answer_matches() override;
};
