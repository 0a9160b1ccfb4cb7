// The lifecycle that every puzzle shares, written once. A puzzle component sits on the root
// object of one puzzle inside zoom view n ("zoom" + n under the zoom container); it is live
// while the view is open and sleeps when it closes. Around the puzzle's own rules this base
// runs: finding Global, the developer test overlay, the skip button with its ad notice and
// portal ad, the pointer pick, the answer test with its clue condition and the steps of a
// success, the opening of the way (`open_fun`), and the reset when the view closes.
//
// Contract for a puzzle class
// ---------------------------
// 1. Derive from PuzzleBase and declare the class's row of the lifecycle tables as
//        static constexpr PuzzleRow kRow{...};
//    (defaults below are those of most classes), pass it to the constructor, and set the
//    class's own defaults of the shared fields there (`Skip`, `total_objects`, ...).
// 2. Describe the type with describe_puzzle<T>("Name"): it registers, under their fixed
//    names, the operations that scenes and delayed calls reach by name — "skip_visible" and
//    "skip_fun" (classes with a skip), the answer test under kRow.check_op, "open_fun",
//    "move_enab_fun" (when kRow.move_enab_fun) — and the scene check. Add the class's
//    editor-set fields (base ones included, e.g. .field("Skip", &PuzzleBase::Skip)) and its
//    own operations to the builder it returns.
// 3. Override what is the class's own:
//    - set_up()           start, once Global is found: prepare the pieces, read the answer;
//    - answer_matches()   whether the pieces spell the answer (the skip is added here);
//    - on_pick()          the click handler, for a pick that hit an accepted object other
//                         than "skip" (the target is `current_target`);
//    - reset_pieces()     the reset when the view closes with no inner view open;
//    - check_scene()      the scene problems of the class (call the base's too);
//    and, where the class's Part differs: check_fun() (the answer test's whole flow; most
//    classes run their own steps first and then PuzzleBase::check_fun()), accepts()
//    (which picked objects go to on_pick), pick_open(), on_skip_click(), move_enab_fun().
//    A class that needs more in an engine event (a trail every frame, a mark on every
//    disable) overrides it and calls the base's.
// 4. Use the shared steps: schedule_check() (every delayed answer test goes through it),
//    clue_holds(), succeed(), hint_not_seen(), reopen_input(), kill_sequences(),
//    skip_button(), global(), view(); and puzzles/puzzle_util.h for pieces
//    ("b" + i, completed with a Property and a collider), flags and answer texts.
// 5. Runtime faults never crash or read outside an array: missing pieces are none handles,
//    flags are read through game::flagAt. What the scene can get wrong (missing pieces, an
//    answer that does not parse) is reported by check_scene when the scene loads.
//
// Input: two paths, and a new puzzle picks by what the player touches.
// - The every-frame pick (kRow.pick, run in onUpdate): on the frame the pointer goes down,
//   while pick_open() (`move` and Global::zoom, and the settings menu, which stays out over a
//   view, closed), the base ray-casts at the pointer and gives
//   the topmost collider to the skip or, when accepts() takes it, to on_pick(); only a press
//   that began after the view opened counts (the press that opened it, even one that went
//   down and up in one frame, never reaches a piece in it). For boards of
//   plain pieces ("b" + i with a Property and a collider, no component of their own) that act
//   on the press: one handler and one gate (`move`, read at the press) for all pieces, and the
//   shared "skip" button under the zoom container goes to the puzzle that is awake, since
//   only the open view's puzzle runs its every-frame step.
// - The pointer router (the components' onPointerDown/onPointerUp): for controls that act on
//   release and behave like the game's other buttons. The number lock's wheels are generic
//   buttons (Click_fun), which bring the press look, the shared button gate and the save
//   after each release, and hand the released wheel to the lock as a WheelLock
//   (scenes/WheelLock.h); rot_puzzle's buttons are UiButtons bound in the scene data to its
//   operations. Such a class sets Pick::SkipOnly (its skip still by the pick) or Pick::None.
// An object is taken by one path only: a collider that accepts() takes and that also has a
// router handler acts twice on one press. (The skip may be bound to "skip_fun" as well: the
// skip counts once, see below.)
//
// The ads are typed calls into the services area: a skip's portal ad through
// Global::skip_adfun, or Global::gd_ads_calling on the web build (PuzzleRow::SkipAd), and the
// phone's interstitial, EMP_Script::ita_mid_call, when the way opens (PuzzleRow::interstitial).
//
// Timing and names follow the game's lifecycle: the skip button 10 s after the view opens
// (at once for the number lock), the answer test 0.1 s (0.2 s) after a skip, `open_fun`
// 0.3 s after a success. Everything runs on the engine's one loop; `move` is the puzzle's
// own input gate, Global::mouse_enabled everybody's.
//
// Two mends of the lifecycle as first written: the skip button appears only while the
// puzzle is still shown in its view (its object active in the hierarchy, not only its own
// flag; for the classes that test the view, the view it was opened in), so a view closed
// before the 10 s offers no skip over the room or over another view's puzzle; and the seen
// flag of `saw_another_hint` is set before the success's save, so it is saved with the rest.
//
// A puzzle belongs to the view it was opened in (view()): its answer test, clue, solved flag,
// save and after-solve step use that view and its trigger, whichever view is open when a
// delayed answer test fires. The player may leave the view while a test waits (not every
// puzzle closes input then): closing the view keeps the pieces until the waiting test has
// judged them, and a test that passes then solves the puzzle without touching the view now
// open — the flag is set and saved, the trigger takes its solved look (no open effect unless
// the trigger is on screen), but input, Global::zoom and the open view stay as they are.
//
// What the player sees: a passed test without the clue shows the scene's clue notice (a
// caption pointing at where the clue lies; without one the puzzle stays silent), and a
// success shown in its view has its moment there (Global::solved_moment: a glow and a chime)
// before open_fun reacts 0.3 s later. Neither changes the state or the timings.
//
// A success runs once: the answer test of a solved puzzle (code_arr of its view set) changes
// nothing, whatever scheduled it. A skip counts only while the puzzle is shown in its view and
// unsolved, and once while its answer test waits: a scene may bind the skip button to
// "skip_fun" beside the puzzle's own pick of "skip", and that button is shown for every view.
#pragma once

#include <string>

#include "platform/class_wide.h"
#include "platform/field_table.h"
#include "platform/tween.h"

class Global;

// One class's row of the lifecycle tables.
struct PuzzleRow {
    enum class Skip { AfterDelay, AtOnce, Never };
    enum class SkipAd { ViaSkipAdfun, Direct, None };
    enum class Clue { SeenVal, Always, SelfPuzzle };
    enum class Pick { None, SkipOnly, PieceOrSkip, PieceSkipOrView, AnyCollider };

    const char* check_op = "check_fun";  // the answer test's operation name
    Skip skip = Skip::AfterDelay;        // when the skip button is offered
    bool skip_notice = true;             // showing the skip also slides in the ad notice
    bool skip_needs_view = false;        // skip_visible tests "zoom" + n, not the puzzle object
    SkipAd skip_ad = SkipAd::ViaSkipAdfun;  // the portal ad on the web build
    float check_after_skip = 0.1f;       // seconds from the skip to the answer test
    Clue clue = Clue::SeenVal;           // what the clue condition is
    bool test_overlay = true;            // enabling calls Global.test_fun
    bool interstitial = false;           // open_fun asks for the Android interstitial
    bool plain_hint_log = false;         // "hint_false" instead of the error line
    Pick pick = Pick::PieceOrSkip;       // what the every-frame pointer pick takes
    bool move_after_success = false;     // `move` opens again after a success
    bool mouse_on_fail = false;          // a failed test also reopens Global::mouse_enabled
    bool move_enab_fun = false;          // the class has the operation "move_enab_fun"
};

class PuzzleBase : public eng::Component {
public:
    // ---- Shared fields (each class registers the ones its scene data sets) ----
    bool Skip = true;            // the skip button may be offered
    bool skip_val = false;       // the player skipped; never cleared
    int seen_val = 0;            // not 0: the clue of this view is needed
    bool self_puzzle = false;    // the puzzle carries its own clue (Clue::SelfPuzzle)
    int saw_another_hint = 0;    // not 0: success also marks that clue as seen
    std::string iobj_remove, iobj_conditions;  // inventory objects no longer needed
    eng::TextKey clue_notice;    // shown briefly when the answer holds but the clue is unseen
    bool move = true;            // the puzzle's own input gate
    int total_objects = 0;       // pieces, or pieces to place
    eng::GameObject current_target;  // the object the last pick hit
    eng::GameObject mclip1, mclip2;  // first and second selected piece
    eng::Tween scale_Sequence, scale_Sequence2, swap_Sequence;

    // ---- Operations with fixed names ----
    void skip_visible();
    void skip_fun();
    virtual void check_fun();  // the answer test (named per kRow.check_op)
    void open_fun();
    virtual void move_enab_fun();

    // ---- Engine events ----
    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

    // Whether the answer counts only once the clue of its view is seen (the class's clue rule).
    bool needs_clue() const;

    // The scene check (the shared fields; classes add theirs).
    virtual void check_scene(const eng::StagedNode& self, const eng::CheckReport& report) const;

protected:
    explicit PuzzleBase(const PuzzleRow& row) : row_(&row) {}
    const PuzzleRow& row() const { return *row_; }

    // The class's own parts (see the contract above).
    virtual void set_up() {}
    virtual bool answer_matches() { return false; }
    virtual void on_pick() {}
    virtual void reset_pieces() {}
    virtual bool accepts(eng::GameObject target) const;
    virtual bool pick_open() const;
    virtual void on_skip_click();

    // Shared steps.
    ::Global* global() const;  // the scene's Global (class-wide, found at start and enable)
    int view() const { return enabled_zoom_; }  // the view this puzzle was last opened in
    bool solved() const;       // code_arr of the puzzle's view is set
    bool skip_open() const;    // a skip counts now: shown in its view, unsolved, none waiting
    bool clue_holds() const;   // the clue condition of the class
    void schedule_check(float delay);  // the answer test (kRow.check_op) in `delay` seconds
    void succeed();            // flags, save, hint flag, inventory removal, open_fun in 0.3 s
    void hint_not_seen();      // a passed test without the clue: the log line, and the clue notice if any
    void reopen_input();       // after a failed test
    void kill_sequences();     // the puzzle's tween sequences
    eng::GameObject skip_button() const;  // "skip" under the zoom container

private:
    template <class T>
    friend eng::TypeBuilder<T> describe_puzzle(std::string name);
    void find_global();
    void run_check();        // the operation under kRow.check_op: check_fun, then a reset put off
    bool view_open() const;  // the puzzle's view is the zoom view open now
    const PuzzleRow* row_;
    int enabled_zoom_ = 0;  // the view the puzzle was last opened in
    eng::GameObject trigger_;  // the trigger that opened it (none when opened otherwise)
    int pending_checks_ = 0;   // scheduled answer tests not yet run
    bool reset_after_check_ = false;  // the view closed while a test waited
    bool closed_input_ = false;  // the last success closed Global::mouse_enabled
    double skip_due_ = -1;  // the answer test of the last skip falls due then
    uint64_t opened_at_press_ = 0;  // the engine's press number when the view opened
    static inline eng::ClassWide<eng::ComponentRef<::Global>> global_;
};

// The one-line meanings of the shared fields, for the tables of the classes that have them.
namespace puzzle_about {
inline constexpr const char* kSkip = "the skip button may be offered (10 s after the view opens, with the clue seen where the class needs it)";
inline constexpr const char* kSawAnotherHint = "a seen flag set on success (solving counts as seeing that clue); 0: none";
inline constexpr const char* kIobjRemove = "a removal list applied on success (items no longer needed); \"\": none";
inline constexpr const char* kIobjConditions = "the condition under which that removal applies";
inline constexpr const char* kTotalObjects = "the number of pieces";
}  // namespace puzzle_about

// The table of a puzzle class with the shared operations and the scene check registered.
template <class T>
eng::TypeBuilder<T> describe_puzzle(std::string name) {
    eng::TypeBuilder<T> b = eng::describe<T>(std::move(name));
    b.template castsTo<PuzzleBase>();
    constexpr const PuzzleRow& row = T::kRow;
    b.naming("sits inside a zoom view (\"zoom\" + n under the zoom container): its view's number is its puzzle flag");
    if (row.skip != PuzzleRow::Skip::Never)
        b.op("skip_visible", &PuzzleBase::skip_visible, "shows the skip button (scheduled when the view opens)")
            .op("skip_fun", &PuzzleBase::skip_fun, "the skip: an ad where the build has one, then the answer test passes whatever the pieces show");
    b.op(row.check_op, &PuzzleBase::run_check, "the answer test (scheduled after a move)")
        .op("open_fun", &PuzzleBase::open_fun, "opens the way after success (0.3 s after it): the after-solve step of the view and its hot spot");
    if (row.move_enab_fun) b.op("move_enab_fun", &PuzzleBase::move_enab_fun, "takes moves again after an animation or a failed test");
    b.field("clue_notice", &PuzzleBase::clue_notice, "a text shown briefly when the answer holds but its clue has not been seen (\"\": the answer is refused in silence)");
    b.check(&PuzzleBase::check_scene);
    return b;
}
