#include "puzzles/SwapBoard.h"

#include <utility>

#include "items/Property.h"
#include "platform/engine.h"
#include "puzzles/puzzle_util.h"
#include "state/Global.h"

namespace {
constexpr float kBoardViewTurnBack = 0.5f;
constexpr float kBoardMovePulse = 1.4f, kBoardMovePulseHalf = 0.2f;
constexpr int kBoardLift = 5;
}  // namespace

// ---- The board ----

void SwapBoard::build_board(int pieces, puzzle::Neighbours table, std::vector<int> answer, bool add_parts) {
    pieces_.assign(1, {});
    for (int i = 1; i <= pieces; ++i) {
        eng::GameObject p = puzzle::piece(gameObject(), i);
        pieces_.push_back(p);
        if (!p) {
            engine().log().write(type().name + ": no piece 'b" + std::to_string(i) + "'");
            continue;
        }
        if (add_parts) puzzle::ensure_collider(p);
        if (Property* pr = puzzle::ensure_property(p)) pr->val = i;
    }
    table_ = std::move(table);
    answer_ = std::move(answer);
}

eng::GameObject SwapBoard::board_piece(int i) const {
    return i >= 1 && i < static_cast<int>(pieces_.size()) ? pieces_[static_cast<size_t>(i)] : eng::GameObject{};
}

int SwapBoard::place_of(int i) const {
    const Property* p = prop(board_piece(i));
    return p ? p->val : 0;
}

Property* SwapBoard::prop(eng::GameObject piece) const { return piece ? piece.get<Property>() : nullptr; }

bool SwapBoard::is_piece(eng::GameObject o) const {
    if (!o) return false;
    for (size_t i = 1; i < pieces_.size(); ++i)
        if (pieces_[i] == o) return true;
    return false;
}

const std::vector<int>* SwapBoard::neighbours_of(int place) const {
    if (place < 1 || place >= static_cast<int>(table_.size())) return nullptr;
    return &table_[static_cast<size_t>(place)];
}

bool SwapBoard::legal(eng::GameObject from, eng::GameObject to) const {
    if (table_.empty()) return true;
    const Property* a = prop(from);
    const Property* b = prop(to);
    if (!a || !b) return false;
    const std::vector<int>* list = neighbours_of(a->val);
    return list && puzzle::lists(*list, b->val);
}

int SwapBoard::count_on_answer(int compared, bool groups) const {
    if (answer_.empty()) return 0;
    int count = 0;
    for (int i = 1; i <= compared; ++i) {
        const Property* p = prop(board_piece(i));
        if (!p || i > static_cast<int>(answer_.size())) continue;
        const int want = answer_[static_cast<size_t>(i - 1)];
        if (p->val == want) {
            ++count;
            continue;
        }
        if (!groups || p->id.empty() || p->id == "0") continue;
        for (int j = 1; j <= compared; ++j) {
            const Property* q = prop(board_piece(j));
            if (q && q->id == p->id && q->val == want) {
                ++count;
                break;
            }
        }
    }
    return count;
}

// ---- Sorting and scale ----

void SwapBoard::set_order(eng::GameObject piece, int order) {
    if (eng::SpriteRenderer* s = piece.sprite()) s->sortingOrder = order;
}

void SwapBoard::lift(eng::GameObject piece) {
    if (const Property* p = prop(piece)) set_order(piece, p->sort_order + kBoardLift);
}

void SwapBoard::rest(eng::GameObject piece) {
    if (const Property* p = prop(piece)) set_order(piece, p->sort_order);
}

void SwapBoard::raise_partner() {
    if (const Property* p = prop(mclip1)) set_order(mclip2, p->sort_order + kBoardLift);
}

eng::Vec3 SwapBoard::home_scale(eng::GameObject piece) const {
    const Property* p = prop(piece);
    return p ? p->scale : piece.localScale();
}

eng::Tween SwapBoard::pulse(eng::GameObject piece, float factor, float half, bool endless, eng::Vec3 base) {
    eng::Tweens& tw = engine().tweens();
    eng::Tween seq = tw.sequence();
    seq.append(tw.scale(piece, {base.x * factor, base.y * factor, base.z}, half));
    seq.append(tw.scale(piece, base, half));
    if (endless) seq.setLoops(-1, eng::LoopType::Yoyo);
    seq.setAutoKill(false);
    return seq;
}

// ---- Moves ----

void SwapBoard::refuse() {
    if (::Global* g = global()) {
        g->Play_Sound("wrong_clk_snd");
        g->shake_effect();
    }
}

void SwapBoard::start_move() {
    if (::Global* g = global()) g->Play_Sound("move_btn_snd");
    move = false;
    eng::Tweens& tw = engine().tweens();
    const eng::Vec3 a = mclip1.localPosition();
    const eng::Vec3 b = mclip2.localPosition();
    tw.moveLocal(mclip1, {b.x, b.y, 0}, move_time_).setEase(move_ease_);
    tw.moveLocal(mclip2, {a.x, a.y, 0}, move_time_).setEase(move_ease_);
    if (spin_) {
        for (eng::GameObject p : {mclip1, mclip2}) {
            const int r = puzzle::round_half_even(p.localRotation() + 180.0f);
            eng::Tween seq = tw.sequence();
            seq.append(tw.rotate(p, static_cast<float>(r), move_time_ * 0.5f));
            seq.append(tw.rotate(p, static_cast<float>(r + 180), move_time_ * 0.5f));
        }
    }
    raise_partner();
    schedule_check(check_after_move_);
}

void SwapBoard::view_effect() {
    const Property* sel = prop(mclip1);
    if (!sel) return;
    std::vector<eng::GameObject> turning;
    if (table_.empty()) {  // no table: every other piece is a partner
        for (size_t i = 1; i < pieces_.size(); ++i)
            if (pieces_[i] && pieces_[i] != mclip1) turning.push_back(pieces_[i]);
    } else if (const std::vector<int>* list = neighbours_of(sel->val)) {
        for (int place : *list)
            for (size_t i = 1; i < pieces_.size(); ++i)
                if (const Property* p = prop(pieces_[i]); p && p->val == place) turning.push_back(pieces_[i]);
    }
    eng::Tweens& tw = engine().tweens();
    for (eng::GameObject p : turning) {
        const int r = puzzle::round_half_even(p.localRotation() + 180.0f);
        eng::Tween seq = tw.sequence();
        seq.append(tw.rotate(p, static_cast<float>(r), rules().view_turn));
        seq.append(tw.rotate(p, static_cast<float>(r - 180), kBoardViewTurnBack));
    }
}

// ---- The click rules ----

void SwapBoard::swap_click() {
    eng::GameObject target = current_target;
    if (target.name() == "view") {
        if (mclip1) view_effect();
        return;
    }
    if (!is_piece(target)) return;
    if (!mclip1) {
        if (!selectable(target)) return;
        select_piece(target);
        return;
    }
    if (target == mclip1) return;  // no deselect
    scale_Sequence.kill();
    scale_Sequence = {};
    mclip2 = target;
    mclip1.setLocalScale(home_scale(mclip1));
    if (!legal(mclip1, mclip2)) {
        refuse();
        rest(mclip1);
        rest(mclip2);
        mclip1 = {};
        mclip2 = {};
        return;
    }
    if (rules().lock_mouse == SwapRules::Lock::OnMove) Global::mouse_enabled = false;
    start_move();
}

void SwapBoard::select_piece(eng::GameObject target) {
    if (::Global* g = global()) g->Play_Sound("clk_snd");
    mclip1 = target;
    scale_Sequence = pulse(target, rules().pulse_scale, rules().pulse_half, rules().pulse_endless,
                           rules().pulse_from_home ? home_scale(target) : target.localScale());
    current_target = {};
    lift(target);
}

void SwapBoard::single_empty_click() {
    eng::GameObject target = current_target;
    if (!is_piece(target)) return;
    rest(target);
    if (mclip1) return;  // a move is running
    if (target == blank_ && !rules().blank_tested) return;
    if (rules().lock_mouse == SwapRules::Lock::OnClick) Global::mouse_enabled = false;
    move = false;
    select_piece(target);
    mclip2 = blank_;
    if (legal(mclip1, mclip2)) {
        start_move();
        return;
    }
    refuse();
    mclip1 = {};
    invoke("move_enab_fun", rules().refused_reopen);
}

void SwapBoard::multi_empty_click() {
    eng::GameObject target = current_target;
    if (target.name() == "view") {
        if (mclip1) view_effect();
        return;
    }
    if (!is_piece(target) || !move) return;
    const Property* tp = prop(target);
    if (!tp) return;
    if (tp->pro == 1) {
        if (mclip1 && rules().reselect_restores) mclip1.setLocalScale(home_scale(mclip1));
        scale_Sequence.kill();
        scale_Sequence = {};
        target.setLocalScale(home_scale(target));
        rest(target);
        select_piece(target);
        return;
    }
    if (tp->pro != 0 || !mclip1) return;
    move = false;
    mclip2 = target;
    mclip1.setLocalScale(home_scale(mclip1));  // the selection pulse goes on
    if (!legal(mclip1, mclip2)) {
        refuse();
        rest(mclip2);
        mclip2 = {};
        invoke("move_enab_fun", rules().refused_reopen);
        return;
    }
    swap_Sequence = pulse(mclip1, kBoardMovePulse, kBoardMovePulseHalf, false, home_scale(mclip1));
    start_move();
}

// ---- The answer test and the end of a move ----

void SwapBoard::check_fun() {
    if (!skip_val && mclip1 && mclip2) {
        Property* a = prop(mclip1);
        Property* b = prop(mclip2);
        if (a && b) std::swap(a->val, b->val);
        if (rules().rest_both) rest(mclip1);
        rest(mclip2);
        switch (mode_) {
        case SwapMode::Swap:
            mclip1 = {};
            mclip2 = {};
            break;
        case SwapMode::SingleEmpty: mclip1 = {}; break;  // the blank stays in mclip2
        case SwapMode::MultiEmpty: mclip2 = {}; break;   // the piece stays selected
        }
    }
    PuzzleBase::check_fun();
}

void SwapBoard::move_enab_fun() {
    move = true;
    if (rules().reopen_mouse) Global::mouse_enabled = true;
}

// ---- Closing the view ----

void SwapBoard::kill_piece_moves() {
    eng::Tweens& tw = engine().tweens();
    for (size_t i = 1; i < pieces_.size(); ++i) tw.killAll(pieces_[i]);
}

void SwapBoard::reset_pieces() {
    kill_piece_moves();
    for (size_t i = 1; i < pieces_.size(); ++i) {
        eng::GameObject p = pieces_[i];
        Property* pr = prop(p);
        if (!pr) continue;
        p.setLocalPosition(pr->position);
        p.setLocalScale(pr->scale);
        pr->val = static_cast<int>(i);
        rest(p);
    }
    kill_sequences();
    mclip1 = {};
    if (mode_ != SwapMode::SingleEmpty) mclip2 = {};
}
