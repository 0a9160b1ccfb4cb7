#include "puzzles/count_puzzle.h"

#include <algorithm>
#include <array>

#include "items/Property.h"
#include "platform/engine.h"
#include "puzzles/puzzle_util.h"
#include "state/Global.h"

const eng::ComponentType& count_puzzle::Type() {
    static const eng::ComponentType t = describe_puzzle<count_puzzle>("count_puzzle")
        .about("Nine pieces \"b1\" to \"b9\", each worth its Property.pro, exchanged until both centre lines are worth 11; no skip.");
    return t;
}

count_puzzle::count_puzzle() : PuzzleBase(kRow) { total_objects = kPieces; }

namespace {
void set_order(eng::GameObject o, int order) {
    if (eng::SpriteRenderer* s = o.sprite()) s->sortingOrder = order;
}
}  // namespace

void count_puzzle::set_up() {
    for (int i = 1; i <= total_objects; ++i) {
        eng::GameObject p = puzzle::piece(gameObject(), i);
        if (!p.get<Property>()) puzzle::ensure_collider(p);
        if (Property* prop = puzzle::ensure_property(p)) prop->val = i;
    }
}

void count_puzzle::click_fun() {
    eng::GameObject target = current_target;
    const Property* picked = target.get<Property>();
    if (!picked) return;
    ::Global* g = global();
    eng::Tweens& tw = engine().tweens();
    if (!mclip1) {
        if (g) g->Play_Sound("clk_snd");
        mclip1 = target;
        const eng::Vec3 s = target.localScale();
        scale_Sequence = tw.sequence()
                             .append(tw.scale(target, {s.x * 115 / 100, s.y * 115 / 100, s.z}, 0.5f))
                             .append(tw.scale(target, s, 0.5f))
                             .setLoops(-1, eng::LoopType::Yoyo)
                             .setAutoKill(false);
        current_target = {};
        set_order(target, picked->sort_order + 5);
        return;
    }
    if (target == mclip1) return;  // no deselect
    mclip2 = target;
    scale_Sequence.kill();
    const Property* first = mclip1.get<Property>();
    if (first) mclip1.setLocalScale(first->scale);
    if (g) g->Play_Sound("move_btn_snd");
    move = false;
    temp_pos1 = mclip1.localPosition().xy();
    temp_pos2 = mclip2.localPosition().xy();
    tw.moveLocal(mclip1, {temp_pos2.x, temp_pos2.y, 0}, 0.2f);
    tw.moveLocal(mclip2, {temp_pos1.x, temp_pos1.y, 0}, 0.2f);
    set_order(mclip2, (first ? first->sort_order : 0) + 5);
    schedule_check(0.3f);
}

void count_puzzle::check_fun() {
    Property* a = mclip1.get<Property>();
    Property* b = mclip2.get<Property>();
    if (a && b) std::swap(a->val, b->val);
    mclip1 = {};
    mclip2 = {};
    PuzzleBase::check_fun();
}

bool count_puzzle::answer_matches() {
    int row = 0, column = 0;
    for (int i = 1; i <= total_objects; ++i) {
        eng::GameObject p = puzzle::piece(gameObject(), i);
        const Property* prop = p.get<Property>();
        if (!prop) continue;
        const eng::Vec3 at = p.localPosition();
        if (at.y == 0) row += prop->pro;
        if (at.x == 0) column += prop->pro;
    }
    return row == kLineSum && column == kLineSum;
}

void count_puzzle::reset_pieces() {
    for (int i = 1; i <= total_objects; ++i) {
        eng::GameObject p = puzzle::piece(gameObject(), i);
        Property* prop = p.get<Property>();
        if (!prop) continue;
        engine().tweens().killAll(p);  // an exchange still under way stops where the reset puts it
        p.setLocalPosition(prop->position);
        p.setLocalScale(prop->scale);
        prop->val = i;
    }
    scale_Sequence.kill();
    mclip1 = {};
    mclip2 = {};
}

void count_puzzle::check_scene(const eng::StagedNode& self, const eng::CheckReport& report) const {
    PuzzleBase::check_scene(self, report);
    std::array<int, kPieces> worth{};
    std::array<eng::Vec3, kPieces> place{};
    bool whole = true;
    for (int i = 1; i <= kPieces; ++i) {
        const eng::StagedNode* p = puzzle::staged_piece(self, i);
        if (!p) {
            report("", "no piece 'b" + std::to_string(i) + "' (the pieces are b1 to b9)");
            whole = false;
            continue;
        }
        const Property* prop = p->get<Property>();
        if (!prop) {
            report("", "piece 'b" + std::to_string(i) + "' has no Property with its worth (pro)");
            whole = false;
            continue;
        }
        worth[static_cast<size_t>(i - 1)] = prop->pro;
        place[static_cast<size_t>(i - 1)] = p->localPosition();
    }
    if (!whole) return;
    // Some arrangement of the worths on the places must make both lines 11 (each distinct
    // arrangement once: the permutations of the sorted worths).
    std::sort(worth.begin(), worth.end());
    do {
        int row = 0, column = 0;
        for (size_t k = 0; k < kPieces; ++k) {
            if (place[k].y == 0) row += worth[k];
            if (place[k].x == 0) column += worth[k];
        }
        if (row == kLineSum && column == kLineSum) return;
    } while (std::next_permutation(worth.begin(), worth.end()));
    report("", "no arrangement of the pieces makes both centre lines (local x 0 and y 0) worth 11");
}
