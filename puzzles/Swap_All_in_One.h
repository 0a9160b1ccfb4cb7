// Swap_All_in_One: the configurable tile puzzle of a zoom view, in the mode `how_many_empty`
// chooses: 0 swap (two pieces on neighbouring places exchange), 1 single-empty slide (the
// last piece is the blank), 2 or more multi-empty (the last `how_many_empty` pieces are
// blanks; a movable piece is selected, then a blank). Its pieces, neighbour table
// (`path_arr`), answer (`answer`) and move (`_moveDuration`, `_moveEffect`, the spin
// `move_with_rot` and the fading trail `move_effect`) are scene data; the board and its
// click rules are SwapBoard's.
//
// The scene check reports what the board cannot play: an `answer` or `path_arr` entry that
// is not whole numbers separated by "," (only `answer` may end with one ","), more than 79
// places, fewer answer numbers than compared pieces, a place number with no piece, a
// missing piece, a mode with no movable piece, and in multi-empty mode a blank whose
// `Property.pro` is not 0 (it could never be clicked).
#pragma once

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tween.h"
#include "puzzles/SwapBoard.h"

class Swap_All_in_One : public SwapBoard {
    ENG_COMPONENT(Swap_All_in_One)
public:
    static constexpr PuzzleRow kRow{.skip_ad = PuzzleRow::SkipAd::Direct,
                                    .clue = PuzzleRow::Clue::SelfPuzzle,
                                    .interstitial = true,
                                    .pick = PuzzleRow::Pick::PieceSkipOrView,
                                    .move_after_success = true,
                                    .mouse_on_fail = true,
                                    .move_enab_fun = true};

    Swap_All_in_One();

    std::string answer;
    int how_many_empty = 0;
    std::vector<int> answer_arr;
    int check_value_only = 0;
    float _moveDuration = 0.3f;
    eng::Ease _moveEffect = eng::Ease::Unset;  // by name or number; Unset: the default ease
    std::vector<std::string> path_arr;
    bool path_available = true;
    bool move_effect = true;
    bool move_with_rot = false;

    // The click rules of the three modes.
    void click_fun() { swap_click(); }
    void single_empty_click_fun() { single_empty_click(); }
    void multi_empty_click_fun() { multi_empty_click(); }

    void onUpdate() override;  // the trail, then the pick
    void check_scene(const eng::StagedNode& self, const eng::CheckReport& report) const override;

protected:
    void set_up() override;
    bool answer_matches() override;
    void on_pick() override;

private:
    void trail();
    int compared() const;
};

// The eases by the names the scene data gives them (their numbers are their places here).
template <>
struct eng::EnumNames<eng::Ease> {
    static constexpr std::string_view names[] = {
        "Unset",     "Linear",     "InSine",    "OutSine",    "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
        "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",
        "InOutQuint", "InExpo",    "OutExpo",   "InOutExpo",  "InCirc",       "OutCirc",   "InOutCirc",  "InElastic",
        "OutElastic", "InOutElastic", "InBack", "OutBack",    "InOutBack",    "InBounce",  "OutBounce",  "InOutBounce"};
    static_assert(std::size(names) == static_cast<size_t>(eng::Ease::InOutBounce) + 1);
};
