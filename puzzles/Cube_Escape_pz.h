// Cube_Escape_pz: three blocks start on an upper row of five slots ("h1" to "h5"; by default
// slot 1 holds block 1, slot 3 block 2, slot 5 block 3; `start_slots` gives other slots, three
// different ones from 1 to 10, block 1's first, so a scene sets how far the answer is); below lies a lower row ("h6" to "h10",
// slot N + 5 under slot N). A press on a slot drops its block into the empty slot below or
// lifts it into the empty slot above; the mover ("mover", column 2 to 4, starting at 3)
// steps one column with its buttons ("btn1" down, "btn2" up: fixed beside the rail, so that
// repeated presses find them where they were; or "mover/btn1" and "mover/btn2" on the
// mover, travelling with it, where a scene puts them there), carrying every
// block of the lower row one slot the same way. Slot 1 drops only with the mover at column
// 2, slot 5 only at column 4. Solved when the three blocks stand on the lower row in
// neighbouring slots, block 1 on the highest, block 2 next and block 3 below it; the test
// runs after a drop. Presses that break a rule are ignored without sound or shake.
//
// One mend: a mover step that would carry a block of the lower row off its end (past slot
// 10, or from slot 6 onto slot 5 of the upper row) is refused like the other broken rules,
// so every block always stands on a slot that names it.
#pragma once

#include <array>
#include <vector>

#include "puzzles/PuzzleBase.h"

class Cube_Escape_pz : public PuzzleBase {
    ENG_COMPONENT(Cube_Escape_pz)
public:
    static constexpr PuzzleRow kRow{.plain_hint_log = true, .move_enab_fun = true};

    Cube_Escape_pz();

    int total_buttons = 2;
    std::vector<int> start_slots{1, 3, 5};  // the slot each block starts on, block 1's first
    std::array<int, 14> pos_arr{0, 1, 0, 2, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0};  // block starting on slot N
    std::array<int, 4> b_pos_arr{0, 1, 3, 5};                            // start slot of block k
    eng::GameObject mover;

    void click_fun();  // a slot: drop or lift its block
    void mover_fun();  // a mover button: one column down (btn1) or up (btn2)

    void check_scene(const eng::StagedNode& self, const eng::CheckReport& report) const override;

    int mover_column() const;  // 2 to 4
    eng::GameObject button(int n) const;  // "btn" + n beside the mover, else "mover/btn" + n

protected:
    void set_up() override;
    bool accepts(eng::GameObject target) const override;
    void on_pick() override;
    bool answer_matches() override;
    void reset_pieces() override;

private:
    eng::GameObject slot(int n) const;
    eng::GameObject block(int k) const;
};
