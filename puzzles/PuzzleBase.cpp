#include "puzzles/PuzzleBase.h"

#include "items/Property.h"
#include "platform/engine.h"
#include "puzzles/puzzle_util.h"
#include "scenes/Zoom_Touch.h"
#include "services/EMP_Script.h"
#include "state/Global.h"
#include "state/condition.h"
#include "state/savefile/save_data.h"
#include "state/scene_util.h"
#include "state/play_facts.h"

namespace {
constexpr float kSkipDelay = 10.0f;
constexpr float kOpenDelay = 0.3f;
}  // namespace

// ---- Global ----

void PuzzleBase::find_global() { global_ = eng::ComponentRef<::Global>(gameObject().root()); }

// (ClassWide's get() gives the reference itself; its get() the component.)
::Global* PuzzleBase::global() const { return global_.get().get(); }

eng::GameObject PuzzleBase::skip_button() const {
    ::Global* g = global();
    return g ? g->zoom_container.find("skip") : eng::GameObject{};
}

// ---- Engine events ----

void PuzzleBase::onStart() {
    find_global();
    set_up();
}

void PuzzleBase::onEnable() {
    find_global();
    ::Global* g = global();
    if (!g) return;
    opened_at_press_ = engine().pressSerial();  // the press that opened the view is not one in it
    const int zoom = Global::current_zoom;
    enabled_zoom_ = zoom;
    const eng::GameObject opened_by = Zoom_Touch::current_zoom_mc;
    const ::Zoom_Touch* opener = opened_by.get<::Zoom_Touch>();
    trigger_ = opener && opener->zoom_num == zoom ? opened_by : eng::GameObject{};
    auto overlay = [&] {
        if (row().test_overlay)
            g->test_fun(std::to_string(zoom), game::flagAt(Global::seen_arr, zoom), iobj_remove, saw_another_hint);
    };
    switch (row().skip) {
    case PuzzleRow::Skip::AtOnce:  // the number lock: the skip at once, the overlay last
        game::hide(skip_button());
        if (Skip && clue_holds()) {
            game::show(skip_button());
            g->skip_ad_alert_show();
        }
        overlay();
        break;
    case PuzzleRow::Skip::AfterDelay:
        overlay();
        if (Skip && clue_holds()) invoke("skip_visible", kSkipDelay);
        else game::hide(skip_button());
        break;
    case PuzzleRow::Skip::Never:
        overlay();
        break;
    }
}

void PuzzleBase::onDisable() {
    if (row().skip != PuzzleRow::Skip::Never) game::hide(skip_button());
    if (Global::inner_open) return;  // an inner view opened from this one: keep the pieces
    if (pending_checks_ > 0) {  // a waiting answer test judges the pieces as the player left them
        reset_after_check_ = true;
        return;
    }
    reset_pieces();
}

void PuzzleBase::onUpdate() {
    if (row().pick == PuzzleRow::Pick::None) return;
    const eng::Input& in = engine().input();
    if (!engine().pressIsNewerThan(opened_at_press_) || !pick_open()) return;
    const eng::GameObject hit = engine().raycast(engine().screenToWorld(in.pointer()).xy());
    if (!hit) return;
    current_target = hit;
    if (row().skip != PuzzleRow::Skip::Never && hit.name() == "skip") {
        on_skip_click();
        return;
    }
    if (accepts(hit)) on_pick();
}

bool PuzzleBase::pick_open() const { return move && Global::zoom && !Global::menu_open; }

bool PuzzleBase::accepts(eng::GameObject target) const {
    switch (row().pick) {
    case PuzzleRow::Pick::AnyCollider: return true;
    case PuzzleRow::Pick::PieceOrSkip: return target.get<Property>() != nullptr;
    case PuzzleRow::Pick::PieceSkipOrView: return target.get<Property>() != nullptr || target.name() == "view";
    case PuzzleRow::Pick::None:
    case PuzzleRow::Pick::SkipOnly: return false;
    }
    return false;
}

// ---- The skip ----

void PuzzleBase::on_skip_click() {
    if (!skip_open()) return;
    move = false;
    skip_val = true;
    skip_fun();
}

void PuzzleBase::skip_visible() {
    // The view this puzzle was opened in, not whichever view is open now.
    const bool shown = row().skip_needs_view
                           ? global() && Global::current_zoom == enabled_zoom_ &&
                                 global()->zoom_container.find("zoom" + std::to_string(enabled_zoom_)).activeInHierarchy()
                           : gameObject().activeInHierarchy();
    if (!shown) return;
    game::show(skip_button());
    if (row().skip_notice)
        if (::Global* g = global()) g->skip_ad_alert_show();
}

bool PuzzleBase::solved() const { return game::flagAt(Global::code_arr, enabled_zoom_); }

bool PuzzleBase::view_open() const { return Global::zoom && Global::current_zoom == enabled_zoom_; }

bool PuzzleBase::skip_open() const {
    // Open in its view and not solved; a skip already waiting for its answer test is the same skip.
    return gameObject().activeInHierarchy() && !solved() && engine().time() >= skip_due_;
}

void PuzzleBase::skip_fun() {
    // Scenes bind the skip button to this operation as well as the puzzle's own pick takes it,
    // and the button under the zoom container is shown for every view: only a skip of this
    // puzzle, open and unsolved, counts.
    if (!skip_open()) return;
    skip_val = true;
    skip_due_ = engine().time() + row().check_after_skip;
    ::Global* g = global();
    switch (row().skip_ad) {
    case PuzzleRow::SkipAd::Direct:
        if (g && engine().platform() == eng::PlatformKind::Web) g->gd_ads_calling();
        break;
    case PuzzleRow::SkipAd::ViaSkipAdfun:  // it asks for the portal ad on the web build only
        if (g) g->skip_adfun();
        break;
    case PuzzleRow::SkipAd::None: break;
    }
    // Whatever the ad call did, the answer test follows.
    schedule_check(row().check_after_skip);
}

// ---- The answer test and success ----

bool PuzzleBase::needs_clue() const {
    switch (row().clue) {
    case PuzzleRow::Clue::SeenVal: return seen_val != 0;
    case PuzzleRow::Clue::SelfPuzzle: return !self_puzzle;
    case PuzzleRow::Clue::Always: return true;
    }
    return true;
}

bool PuzzleBase::clue_holds() const { return !needs_clue() || game::flagAt(Global::seen_arr, enabled_zoom_); }

const facts::Declared<PuzzleBase> kPuzzleBaseFacts("PuzzleBase",
    "A puzzle counts as solved once its view is open and, where its class asks, its clue seen (its moves are not searched): its view's puzzle flag is set, and its hint flag.",
    [](const PuzzleBase& p, facts::Declaration& f) {
    const auto view = f.viewOf();
    if (!view) {
        f.problem("a puzzle sits in a zoom view (\"zoom\" + n under the zoom container)");
        return;
    }
    f.owns(facts::solved(*view));
    facts::Rule& r = f.when("solved").give(facts::solved(*view));
    if (p.needs_clue()) r.need(facts::seen(*view));
    if (p.saw_another_hint != 0) r.give(facts::seen(p.saw_another_hint));
    if (const auto removed = parseRemovalList(p.iobj_remove))
        for (const int k : *removed)
            if (k != 0) f.refers(facts::item(k), "iobj_remove takes item " + std::to_string(k));
});

void PuzzleBase::schedule_check(float delay) {
    ++pending_checks_;
    invoke(row().check_op, delay);
}

void PuzzleBase::run_check() {
    if (pending_checks_ > 0) --pending_checks_;  // a scene button may call the test by name too
    check_fun();
    if (!reset_after_check_ || pending_checks_ > 0) return;
    reset_after_check_ = false;
    if (!gameObject().activeInHierarchy()) reset_pieces();  // the view was not opened again
}

void PuzzleBase::check_fun() {
    const bool passed = answer_matches() || skip_val;
    if (passed && clue_holds()) {
        succeed();
        return;
    }
    if (passed) hint_not_seen();
    reopen_input();
}

void PuzzleBase::succeed() {
    ::Global* g = global();
    if (!g || solved()) return;  // a success runs once: a second answer test of a solved puzzle does nothing
    closed_input_ = view_open();  // input of another view the player went to stays open
    if (closed_input_) Global::mouse_enabled = false;
    game::setFlagAt(Global::code_arr, enabled_zoom_);
    if (saw_another_hint != 0 && !game::setFlagAt(Global::seen_arr, saw_another_hint))
        engine().log().write(type().name + ": saw_another_hint " + std::to_string(saw_another_hint) +
                             " is not a seen flag");
    g->SaveGame();
    if (!iobj_remove.empty()) g->iobj_remove_conditions(iobj_conditions, iobj_remove);
    if (closed_input_) g->solved_moment();  // inside the close-up the player is looking at
    invoke("open_fun", kOpenDelay);
    if (row().move_after_success) move = true;
}

void PuzzleBase::hint_not_seen() {
    const std::string zoom = std::to_string(enabled_zoom_);
    engine().log().write(row().plain_hint_log ? "hint_false" : "Please Watch Hint...." + zoom);
    if (::Global* g = global()) g->show_caption(clue_notice);
}

void PuzzleBase::reopen_input() {
    move = true;
    if (row().mouse_on_fail) Global::mouse_enabled = true;
}

void PuzzleBase::open_fun() {
    ::Global* g = global();
    if (!g) return;
    g->Play_Sound("Dooropen_snd");
    if (!view_open()) {  // solved after the player left the view: only its trigger changes
        Zoom_Touch::solve_trigger(*g, trigger_, trigger_.activeInHierarchy());
        if (closed_input_) Global::mouse_enabled = true;
        return;
    }
    if (::Zoom_Touch* zt = g->Zoom_Touch.get()) zt->hide_show_fun();
    Global::mouse_enabled = true;
    Global::zoom = false;
    if (row().interstitial && engine().platform() == eng::PlatformKind::Android) {
        if (::EMP_Script* emp = g->EMP_Script.get()) emp->ita_mid_call();
        else engine().log().write(type().name + ": no EMP_Script for the interstitial");
    }
}

void PuzzleBase::move_enab_fun() { move = true; }

void PuzzleBase::kill_sequences() {
    scale_Sequence.kill();
    scale_Sequence2.kill();
    swap_Sequence.kill();
}

// ---- Scene check ----

void PuzzleBase::check_scene(const eng::StagedNode&, const eng::CheckReport& report) const {
    if (saw_another_hint < 0 || saw_another_hint >= save::kFlagCount)
        report("saw_another_hint", "not a seen flag number (0 to " + std::to_string(save::kFlagCount - 1) + "): " +
                                       std::to_string(saw_another_hint));
    if (!iobj_remove.empty() && iobj_remove != "0" && !parseRemovalList(iobj_remove))
        report("iobj_remove", "not one or two item numbers separated by \",\": \"" + iobj_remove + "\"");
    if (!iobj_conditions.empty() && iobj_conditions != "0") {
        const std::vector<bool> none(save::kFlagCount, false);
        std::vector<std::string> problems;
        conditionHolds(iobj_conditions, {none, none, none, none}, &problems);
        for (const std::string& p : problems) report("iobj_conditions", p);
    }
}
