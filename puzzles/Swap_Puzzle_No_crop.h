// Swap_Puzzle_No_crop: twelve pieces on a 4 x 3 grid, each a sprite mask in the shape of its
// cell whose child "bg" shows the whole picture `swap_image`, so that every piece reveals
// its own fragment of one picture that is never cut up. At start the pieces are scrambled
// into a built-in order (`pos_fun`, once, just after start); the player exchanges pieces on
// orthogonally neighbouring places until each is back on its own place.
//
// A lifted piece (selected or moving) draws above the others: its mask's front order is its
// resting order `Property.pos` + 100, its "bg" drawn at that order and the mask's back order
// one below, so each mask still shows only its own "bg". Leaving the view keeps the
// arrangement (the scramble is applied only once); a move still running then is finished at
// once, so that its pieces' place numbers match where they stand.
#pragma once

#include "platform/assets.h"
#include "puzzles/SwapBoard.h"

class Swap_Puzzle_No_crop : public SwapBoard {
    ENG_COMPONENT(Swap_Puzzle_No_crop)
public:
    static constexpr PuzzleRow kRow{.skip_notice = false};

    Swap_Puzzle_No_crop();

    eng::Sprite swap_image;

    void click_fun() { swap_click(); }
    void pos_fun();  // the scramble: each piece to the home place its number names

    void check_scene(const eng::StagedNode& self, const eng::CheckReport& report) const override;

protected:
    void set_up() override;
    void on_pick() override { click_fun(); }
    bool answer_matches() override { return count_on_answer(total_objects, false) >= total_objects; }
    void lift(eng::GameObject piece) override;
    void rest(eng::GameObject piece) override;
    void raise_partner() override { lift(mclip2); }
    void reset_pieces() override;

private:
    void set_front(eng::GameObject piece, int front);
};
