// The lock puzzle: a row of wheels or buttons (the lock object's children, from child 0, or
// child 1 when child 0 is a background) that the player sets to a code. One component
// serves four kinds, the first that applies of:
//   order buttons   (order_click)  each press adds the button's value (its name after the
//                                  first character) to a sequence; "top"/"bot" children are
//                                  its up and pressed looks; a wrong beginning starts over,
//                                  the lock shaking once (drawing only);
//   counted buttons (click_count)  each press counts for the button's number (its name after
//                                  the first character, from 1);
//   rotating dials  (rot_angle)    each click turns the dial by rot_angle degrees; its angle
//                                  is its value (a Property.pos not 0 is where it wraps to 0);
//   picture wheels  (otherwise)    each click shows the wheel's next child picture; the
//                                  picture's index is its value, set at once; the drum
//                                  rolls upward to it in kRollTime (drawing only).
// After each click the state, written as values each followed by "," ("3,7,5,"), is
// compared with `answer`. The wheels are generic buttons (Click_fun), which hand their
// release to the lock as a WheelLock. The skip button is shown at once when the view opens
// (with the clue seen and `Skip` set) and is taken by the lock's own pick of "skip".
#pragma once

#include <array>
#include <string>
#include <vector>

#include "puzzles/PuzzleBase.h"
#include "scenes/WheelLock.h"

class NumberLock : public PuzzleBase, public WheelLock {
    ENG_COMPONENT(NumberLock)
public:
    static constexpr PuzzleRow kRow{.skip = PuzzleRow::Skip::AtOnce,
                                    .skip_ad = PuzzleRow::SkipAd::None,
                                    .check_after_skip = 0.2f,
                                    .clue = PuzzleRow::Clue::Always,
                                    .interstitial = true,
                                    .pick = PuzzleRow::Pick::SkipOnly};
    static constexpr int kValues = 33;
    static constexpr float kRollTime = 0.18f;  // within the 0.2 s before the answer test
    static constexpr float kRollRise = 40.0f;  // how far a picture rises in or out

    NumberLock();

    // Editor-set (with saw_another_hint, iobj_remove, iobj_conditions and Skip).
    std::string answer;
    bool background_available = false;
    float rot_angle = 0;
    bool order_click = false;
    bool click_count = false;
    bool click_eff = true;

    std::array<int, kValues> val_arr{};    // each wheel's value, by its child index
    std::vector<std::string> val_get_arr;  // the presses so far, order buttons

    void click_fun(eng::GameObject node) override;
    void check_fun() override;
    void check_scene(const eng::StagedNode& self, const eng::CheckReport& report) const override;

    // One click of a rotating dial standing at `rotation` degrees: its new angle.
    static int turned(float rotation, float rot_angle, int wrap_at);

protected:
    void set_up() override;
    void reset_pieces() override;
    bool pick_open() const override;
    void on_skip_click() override;

private:
    enum class Mode { Order, Count, Rotation, Step };
    Mode mode() const;
    int first_wheel() const { return background_available ? 1 : 0; }
    int count_index(const std::string& name) const;  // -1 when the name gives none
    void buttons_up();
    void roll(eng::GameObject wheel, int from, int to);  // a picture wheel's drum, drawing only
    void end_rolls();
    std::array<eng::Tween, kValues> rolls_{};
    eng::Tween wrong_shake_;  // each picture wheel's roll, by its child index
    bool sums_of_view_101() const;
};
