// The three older swap puzzles, each one mode of the board with a built-in configuration:
// `backup_Swap_Puzzle1` (swap), `backup_empty1` (single-empty slide, the blank "b1") and
// `backup_swap_empty1` (multi-empty, pieces 1 and 2 movable, the rest blanks). Each compares
// every piece, blanks included, and is solved when all stand on their answer places; after
// a success `move` stays closed; a move never closes the global input gate.
//
// With the built-in values no arrangement matches the answer (the first compares its two
// pieces with places 12 and 5, the second wants "b2" on place 7 of three, the third place
// 0), so those boards end only by the skip. The scene may give its own board instead:
// `total_objects`, `ans_arr`, `path_arr` (entry i - 1: the neighbours of place i, one entry
// per piece), `move_condition` and, for `backup_empty1`, `empty_val`; the scene check then
// reports what that board cannot play. Left as they are, the built-in values load as they
// always did.
#pragma once

#include <string>
#include <vector>

#include "puzzles/SwapBoard.h"
#include "puzzles/builtin_boards.h"

// What the three share: the built-in board or the scene's, all pieces compared.
class OlderSwap : public SwapBoard {
public:
    std::vector<int> ans_arr;
    std::vector<std::string> path_arr;  // empty: the built-in neighbour table
    bool move_condition = true;
    int empty_val = 0;  // backup_empty1: the number of the blank piece

    void check_scene(const eng::StagedNode& self, const eng::CheckReport& report) const override;

protected:
    OlderSwap(const PuzzleRow& row, const SwapRules& rules, SwapMode mode, const builtin::SwapBoardData& data,
              int blank = 0);
    void set_up() override;
    bool answer_matches() override { return count_on_answer(piece_count(), false) >= piece_count(); }
    bool built_in() const;  // the scene left the board as the class has it

private:
    const builtin::SwapBoardData* data_;
    int builtin_blank_;
};

class backup_Swap_Puzzle1 : public OlderSwap {
    ENG_COMPONENT(backup_Swap_Puzzle1)
public:
    static constexpr PuzzleRow kRow{.pick = PuzzleRow::Pick::PieceSkipOrView};
    backup_Swap_Puzzle1();
    void click_fun() { swap_click(); }

protected:
    void on_pick() override { click_fun(); }
};

class backup_empty1 : public OlderSwap {
    ENG_COMPONENT(backup_empty1)
public:
    static constexpr PuzzleRow kRow{.plain_hint_log = true, .move_enab_fun = true};
    backup_empty1();
    void click_fun() { single_empty_click(); }

protected:
    void set_up() override;
    void on_pick() override { click_fun(); }
};

class backup_swap_empty1 : public OlderSwap {
    ENG_COMPONENT(backup_swap_empty1)
public:
    static constexpr PuzzleRow kRow{.pick = PuzzleRow::Pick::PieceSkipOrView, .move_enab_fun = true};
    backup_swap_empty1();
    void click_fun() { multi_empty_click(); }

protected:
    void set_up() override;
    void on_pick() override { click_fun(); }
};
