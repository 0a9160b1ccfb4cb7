#include "puzzles/FindSame.h"

#include <map>

#include "items/Property.h"
#include "platform/engine.h"
#include "puzzles/puzzle_util.h"
#include "state/Global.h"
#include "state/scene_util.h"

const eng::ComponentType& FindSame::Type() {
    static const eng::ComponentType t = describe_puzzle<FindSame>("FindSame")
        .about("The pairs puzzle: ten face-down cards \"b1\" to \"b10\" (face \"ans\", pair key Property.pos) turned two at a time until all are face up.")
        .field("Skip", &PuzzleBase::Skip, puzzle_about::kSkip)
        .op("cond_chk", &FindSame::cond_chk, "compares the two turned cards (1 s after the second)")
        .op("enable_fun", &FindSame::enable_fun, "takes turns again after a mismatch");
    return t;
}

FindSame::FindSame() : PuzzleBase(kRow) { total_objects = kCards; }

void FindSame::set_up() {
    for (int i = 1; i <= total_objects; ++i) {
        eng::GameObject card = puzzle::piece(gameObject(), i);
        puzzle::ensure_collider(card);
        if (Property* p = puzzle::ensure_property(card)) p->val = i;
        card.find("ans").setLocalScale({0, 0, 0});
    }
}

eng::Tween FindSame::flip(eng::GameObject card, bool face_up) {
    // The card turns about its upright axis: seen from the front, its width goes to nothing
    // and comes back.
    eng::Tweens& tw = engine().tweens();
    const Property* p = card.get<Property>();
    const eng::Vec3 s = p ? p->scale : card.localScale();
    eng::GameObject ans = card.find("ans");
    const float face = face_up ? 1.0f : 0.0f;
    return tw.sequence()
        .append(tw.scale(card, {0, s.y, s.z}, 0.5f).onComplete([ans, face]() mutable {
            ans.setLocalScale({face, face, face});
        }))
        .append(tw.scale(card, s, 0.5f));
}

void FindSame::click_fun() {
    eng::GameObject target = current_target;
    Property* p = target.get<Property>();
    if (!p || p->pro != 0) return;  // matched cards stay as they are
    if (!mclip1) {
        if (::Global* g = global()) g->Play_Sound("clk_snd");
        mclip1 = target;
        scale_Sequence = flip(target, true);
        current_target = {};
    } else if (target != mclip1 && !mclip2) {
        move = false;
        mclip2 = target;
        scale_Sequence2 = flip(target, true);
        invoke("cond_chk", 1.0f);
    }
}

void FindSame::cond_chk() {
    if (!mclip1 || !mclip2) return;
    game::show(mclip2.find("ans"));
    Property* a = mclip1.get<Property>();
    Property* b = mclip2.get<Property>();
    if (a && b && a->pos == b->pos) {
        a->pro = 1;
        b->pro = 1;
        check_fun();
    } else {
        scale_Sequence = flip(mclip1, false);
        scale_Sequence2 = flip(mclip2, false);
        invoke("enable_fun", 1.1f);
    }
    mclip1 = {};
    mclip2 = {};
}

void FindSame::enable_fun() { move = true; }

bool FindSame::answer_matches() {
    int open = 0;
    for (int i = 1; i <= total_objects; ++i)
        if (const Property* p = puzzle::piece(gameObject(), i).get<Property>(); p && p->pro != 0) ++open;
    return open >= kCards;
}

void FindSame::reset_pieces() {
    for (int i = 1; i <= total_objects; ++i) {
        eng::GameObject card = puzzle::piece(gameObject(), i);
        if (Property* p = card.get<Property>()) {
            card.setLocalScale(p->scale);
            p->val = i;
            p->pro = 0;
        }
        card.find("ans").setLocalScale({0, 0, 0});
        card.setLocalRotation(0);
    }
    kill_sequences();
    move = true;
    mclip1 = {};
    mclip2 = {};
}

void FindSame::check_scene(const eng::StagedNode& self, const eng::CheckReport& report) const {
    PuzzleBase::check_scene(self, report);
    std::map<int, std::vector<std::string>> keys;
    for (int i = 1; i <= kCards; ++i) {
        const eng::StagedNode* card = puzzle::staged_piece(self, i);
        const std::string name = "b" + std::to_string(i);
        if (!card) {
            report("", "no card '" + name + "' (the cards are b1 to b10)");
            continue;
        }
        if (!card->childNamed("ans")) report("", "card '" + name + "' has no face picture 'ans'");
        const Property* p = card->get<Property>();
        keys[p ? p->pos : 0].push_back(name);
    }
    for (const auto& [key, cards] : keys)
        if (cards.size() % 2 != 0) {
            std::string list;
            for (const auto& c : cards) list += (list.empty() ? "" : ", ") + c;
            report("", "pair key " + std::to_string(key) + " is on an odd number of cards (" + list +
                           "): one of them can never be matched");
        }
}
