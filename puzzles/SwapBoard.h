// The swap puzzle board, written once for every puzzle that plays on it: `Swap_All_in_One`
// in its three modes, the older `backup_Swap_Puzzle1`, `backup_empty1` and
// `backup_swap_empty1`, `Swap_Puzzle_No_crop`, `Swap_Move` and `Count_Equal_Swap`.
//
// The board: pieces "b1" to "bN" (children of the puzzle's object); place i is where piece
// "bi" stands when the view starts; a piece's `Property.val` is the place it stands on now
// and its `Property.position`, `scale` and `sort_order` are its home values. A neighbour
// table (entry p: the places a piece on p may exchange with) makes a move legal unless the
// class switches the test off; an answer lists the place of each piece.
//
// Three click rules, one per mode:
//   swap_click          select a piece, then a piece on a listed place: the two exchange;
//   single_empty_click  a piece on a place listed for the blank's neighbour moves into it;
//   multi_empty_click   select a movable piece (`pro` 1), then a blank (`pro` 0) it may
//                       move into; the piece stays selected after the move.
// A move tweens both pieces to each other's place, and the answer test (`check_fun`),
// scheduled after it, exchanges their place numbers and counts the pieces on their places.
//
// Contract for a class on the board
// ---------------------------------
// - Derive, give the PuzzleBase row and a SwapRules row (below) to the constructor, and
//   call build_board() from set_up() with the piece count, the neighbour table (or none)
//   and the answer. Set the move's timing (move_time_, move_ease_, spin_,
//   check_after_move_) where it differs from the older classes' 0.2 s, default ease, no
//   spin, answer test 0.3 s after.
// - Route picks to the rule of the class's mode (on_pick) and name it as the class does
//   (`click_fun`, `single_empty_click_fun`, `multi_empty_click_fun`).
// - answer_matches(): count_on_answer() with the class's compared pieces, or its own test.
// - Override lift()/rest() where the class raises pieces other than by sorting order,
//   selectable() where not every piece may be selected, reset_pieces() where the board is
//   not put back when the view closes.
//
// Two mends: a click rule takes only this board's own pieces (another object with a
// `Property` in the view is not a partner), and closing the view stops the pieces' moves
// before they are put back, so that no piece arrives on a place after its number was reset.
#pragma once

#include <vector>

#include "platform/tween.h"
#include "puzzles/PuzzleBase.h"
#include "puzzles/board_text.h"

class Property;

// One class's row of the board's tables: how it pulses, refuses and ends a move.
struct SwapRules {
    enum class Lock { Never, OnMove, OnClick };

    float pulse_scale = 1.15f;      // the selection pulse (swap, multi) or click pulse (single)
    float pulse_half = 0.5f;        // seconds each way
    bool pulse_endless = true;      // an endless yo-yo, else once there and back
    bool pulse_from_home = true;    // of the home scale, else of the scale at the click
    bool reselect_restores = true;  // multi: the piece selected before gets its home scale back
    bool blank_tested = false;      // single: a click on the blank is tested like any piece
    Lock lock_mouse = Lock::Never;  // when a click or move closes Global::mouse_enabled
    float refused_reopen = -1;      // slide modes: seconds from a refused move to move_enab_fun
    bool reopen_mouse = false;      // move_enab_fun also opens Global::mouse_enabled
    bool rest_both = true;          // after a move both pieces rest, else only the partner
    float view_turn = 0.2f;         // the view effect's half turn (it turns back over 0.5 s)
};

enum class SwapMode { Swap, SingleEmpty, MultiEmpty };

class SwapBoard : public PuzzleBase {
public:
    // The click rules; `current_target` is the picked object.
    void swap_click();
    void single_empty_click();
    void multi_empty_click();

    void check_fun() override;      // finishes the exchange, then the shared answer test
    void move_enab_fun() override;  // `move` again (and the global gate where the row says)

    // The board as it stands (for tests and the benchmark).
    int piece_count() const { return static_cast<int>(pieces_.size()) - 1; }
    eng::GameObject board_piece(int i) const;  // "b" + i; none outside 1 to N
    int place_of(int i) const;                 // Property.val of piece i; 0 when none

protected:
    SwapBoard(const PuzzleRow& row, const SwapRules& rules, SwapMode mode) : PuzzleBase(row), rules_(&rules), mode_(mode) {}

    // Finds the pieces "b1" to "bN", completes them with a collider and a Property where they
    // have none (`add_parts`), numbers them by their places and keeps the table and answer.
    // `table` empty: any two pieces may exchange.
    void build_board(int pieces, puzzle::Neighbours table, std::vector<int> answer, bool add_parts = true);
    void set_rules(const SwapRules& rules) { rules_ = &rules; }
    const SwapRules& rules() const { return *rules_; }
    SwapMode mode() const { return mode_; }
    void set_mode(SwapMode m) { mode_ = m; }

    Property* prop(eng::GameObject piece) const;
    bool is_piece(eng::GameObject o) const;   // one of this board's pieces
    bool legal(eng::GameObject from, eng::GameObject to) const;  // to's place listed for from's
    const std::vector<int>* neighbours_of(int place) const;      // null: no list for the place
    // Pieces 1 to `compared` on their answer places; with `groups`, a piece whose `id` is
    // neither "" nor "0" also counts on the answer place of a piece of its group.
    int count_on_answer(int compared, bool groups) const;
    const std::vector<int>& answer() const { return answer_; }

    // Sorting of a piece: lifted while selected or moving, at rest otherwise.
    virtual void lift(eng::GameObject piece);
    virtual void rest(eng::GameObject piece);
    virtual void raise_partner();  // while both move: the partner drawn with the mover
    virtual bool selectable(eng::GameObject) const { return true; }
    void reset_pieces() override;
    void kill_piece_moves();  // stops the pieces' position tweens (see the mends above)

    // The move's timing: the older classes' values unless the class sets its own.
    float move_time_ = 0.2f;
    eng::Ease move_ease_ = eng::Ease::Unset;
    bool spin_ = false;
    float check_after_move_ = 0.3f;

    eng::GameObject blank_;  // single-empty mode: the blank (also kept in mclip2)

private:
    void start_move();  // mclip1 and mclip2 exchange places
    void view_effect();
    void refuse();      // the sound and the shake of a refused move
    void select_piece(eng::GameObject target);  // click sound, pulse, lifted: the move's first piece
    eng::Tween pulse(eng::GameObject piece, float factor, float half, bool endless, eng::Vec3 base);
    void set_order(eng::GameObject piece, int order);
    eng::Vec3 home_scale(eng::GameObject piece) const;

    const SwapRules* rules_;
    SwapMode mode_;
    std::vector<eng::GameObject> pieces_{1};  // entry i: "bi"; entry 0 unused
    puzzle::Neighbours table_;                // empty: no neighbour test
    std::vector<int> answer_;
};
