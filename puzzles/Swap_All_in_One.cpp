#include "puzzles/Swap_All_in_One.h"

#include <cmath>

#include "items/Property.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "puzzles/puzzle_util.h"
#include "state/Global.h"

namespace {

// The rows of the three modes.
constexpr SwapRules kSaioSwapMode{.lock_mouse = SwapRules::Lock::OnMove, .reopen_mouse = true};
constexpr SwapRules kSaioSingleEmpty{.pulse_scale = 1.2f,
                                 .pulse_half = 0.2f,
                                 .pulse_endless = false,
                                 .lock_mouse = SwapRules::Lock::OnClick,
                                 .refused_reopen = 0.2f,
                                 .reopen_mouse = true};
constexpr SwapRules kSaioMultiEmpty{.refused_reopen = 0.2f, .reopen_mouse = true};

}  // namespace

const eng::ComponentType& Swap_All_in_One::Type() {
    static const eng::ComponentType t = describe_puzzle<Swap_All_in_One>("Swap_All_in_One")
        .about("The configurable tile puzzle: pieces \"b\" + i on places, exchanged (swap) or slid into blanks, until they spell the answer.")
                                            .field("answer", &Swap_All_in_One::answer, "the place of each compared piece, comma-separated (\"3,1,2\"; one trailing comma allowed)")
                                            .field("how_many_empty", &Swap_All_in_One::how_many_empty, "the mode: 0 swap, 1 slide into the last piece as the blank, 2 or more that many blanks")
                                            .field("saw_another_hint", &PuzzleBase::saw_another_hint, puzzle_about::kSawAnotherHint)
                                            .field("iobj_remove", &PuzzleBase::iobj_remove, puzzle_about::kIobjRemove)
                                            .field("iobj_conditions", &PuzzleBase::iobj_conditions, puzzle_about::kIobjConditions)
                                            .field("self_puzzle", &PuzzleBase::self_puzzle, "the puzzle carries its own clue: it needs no seen flag")
                                            .field("check_value_only", &Swap_All_in_One::check_value_only, "not 0: only pieces 1 to this are compared")
                                            .field("Skip", &PuzzleBase::Skip, puzzle_about::kSkip)
                                            .field("_moveDuration", &Swap_All_in_One::_moveDuration, "seconds a move takes")
                                            .field("_moveEffect", &Swap_All_in_One::_moveEffect, "the ease of a move; Unset: the default (OutQuad)")
                                            .field("path_arr", &Swap_All_in_One::path_arr, "entry i - 1: the places next to place i, comma-separated")
                                            .field("path_available", &Swap_All_in_One::path_available, "moves only between neighbours (path_arr); false: any two pieces exchange")
                                            .field("move_effect", &Swap_All_in_One::move_effect, "a fading trail behind a moving piece (Global.Prefab_Move_effect)")
                                            .field("move_with_rot", &Swap_All_in_One::move_with_rot, "a moving piece spins once");
    return t;
}

Swap_All_in_One::Swap_All_in_One() : SwapBoard(kRow, kSaioSwapMode, SwapMode::Swap) {}

void Swap_All_in_One::set_up() {
    const int n = static_cast<int>(path_arr.size());
    if (how_many_empty == 1) {
        set_mode(SwapMode::SingleEmpty);
        set_rules(kSaioSingleEmpty);
    } else if (how_many_empty > 1) {
        set_mode(SwapMode::MultiEmpty);
        set_rules(kSaioMultiEmpty);
    }
    std::string why;
    if (auto parsed = puzzle::number_list(answer, true, &why)) answer_arr = *parsed;
    else engine().log().write("Swap_All_in_One.answer: " + why);
    puzzle::Neighbours table;
    if (path_available) {
        std::vector<std::string> problems;
        if (auto t = puzzle::neighbour_table(path_arr, &problems)) table = std::move(*t);
        else {
            for (const std::string& p : problems) engine().log().write("Swap_All_in_One.path_arr: " + p);
            table.assign(static_cast<size_t>(n) + 1, {});  // nothing exchanges rather than everything
        }
    }
    build_board(n, std::move(table), answer_arr);
    if (how_many_empty > 1)
        for (int i = 1; i <= n - how_many_empty; ++i)
            if (Property* p = prop(board_piece(i))) p->pro = 1;
    if (how_many_empty == 1) {
        blank_ = board_piece(n);
        mclip2 = blank_;
    }
    move_time_ = _moveDuration;
    move_ease_ = _moveEffect;
    spin_ = move_with_rot;
    check_after_move_ = _moveDuration + 0.1f;
}

void Swap_All_in_One::on_pick() {
    switch (mode()) {
    case SwapMode::Swap: click_fun(); break;
    case SwapMode::SingleEmpty: single_empty_click_fun(); break;
    case SwapMode::MultiEmpty: multi_empty_click_fun(); break;
    }
}

int Swap_All_in_One::compared() const {
    return check_value_only != 0 ? check_value_only : piece_count() - how_many_empty;
}

bool Swap_All_in_One::answer_matches() {
    const int count = count_on_answer(compared(), true);
    return count >= piece_count() - how_many_empty || (check_value_only != 0 && count >= check_value_only);
}

// ---- The trail ----

void Swap_All_in_One::onUpdate() {
    trail();
    SwapBoard::onUpdate();
}

void Swap_All_in_One::trail() {
    if (move || !mclip1 || !move_effect) return;
    ::Global* g = global();
    if (!g || !g->Prefab_Move_effect) return;
    const eng::SpriteRenderer* from = mclip1.sprite();
    const Property* p = prop(mclip1);
    eng::Scene& scene = engine().scene();
    eng::GameObject ghost = scene.instantiate(g->Prefab_Move_effect, gameObject());
    if (!ghost) return;
    const float life = move_time_ * 0.5f;
    scene.destroy(ghost, life);
    ghost.setLocalRotation(0);
    ghost.setLocalScale(p ? p->scale : mclip1.localScale());
    ghost.setLocalPosition(mclip1.localPosition());
    eng::SpriteRenderer* s = ghost.addSprite();
    if (from) {
        s->sprite = from->sprite;
        s->sortingOrder = from->sortingOrder - 1;
    }
    s->color.a = 0.5f;
    engine().tweens().fadeSprite(ghost, 0, life);
}

// ---- The scene check ----

void Swap_All_in_One::check_scene(const eng::StagedNode& self, const eng::CheckReport& report) const {
    SwapBoard::check_scene(self, report);
    const int n = static_cast<int>(path_arr.size());
    if (n == 0) {
        report("path_arr", "no places: the board's pieces are one entry each");
        return;
    }
    std::vector<std::string> problems;
    if (!puzzle::neighbour_table(path_arr, &problems))
        for (const std::string& p : problems) report("path_arr", p);
    for (int i = 1; i <= n && i <= puzzle::kMaxPlaces; ++i)
        if (!puzzle::staged_piece(self, i)) report("", "no piece 'b" + std::to_string(i) + "' for place " + std::to_string(i));
    if (how_many_empty < 0 || (how_many_empty > 0 && how_many_empty >= n))
        report("how_many_empty", std::to_string(how_many_empty) + " blanks leave no movable piece among " +
                                     std::to_string(n));
    if (check_value_only < 0 || check_value_only > n)
        report("check_value_only", std::to_string(check_value_only) + " compared pieces on a board of " + std::to_string(n));
    const int compared = check_value_only != 0 ? check_value_only : n - how_many_empty;
    std::string why;
    if (const auto ans = puzzle::number_list(answer, true, &why)) {
        if (!ans->empty() && static_cast<int>(ans->size()) < compared)
            report("answer", std::to_string(ans->size()) + " numbers for " + std::to_string(compared) + " compared pieces");
        for (size_t i = 0; i < ans->size() && static_cast<int>(i) < compared; ++i)
            if ((*ans)[i] < 1 || (*ans)[i] > n)
                report("answer", "piece b" + std::to_string(i + 1) + ": place " + std::to_string((*ans)[i]) + " has no piece");
    } else {
        report("answer", why);
    }
    if (how_many_empty > 1)
        for (int i = n - how_many_empty + 1; i <= n; ++i)
            if (const eng::StagedNode* b = puzzle::staged_piece(self, i))
                if (const Property* p = b->get<Property>(); p && p->pro != 0)
                    report("how_many_empty", "blank 'b" + std::to_string(i) + "' has Property.pro " + std::to_string(p->pro) +
                                                 "; a blank needs 0");
    if (!std::isfinite(_moveDuration) || _moveDuration < 0)
        report("_moveDuration", "not a duration in seconds: " + std::to_string(_moveDuration));
}
