#include "puzzles/move_puzzle1.h"

#include <functional>
#include <set>

#include "items/Property.h"
#include "platform/engine.h"
#include "puzzles/board_text.h"
#include "puzzles/puzzle_util.h"
#include "puzzles/ring_turn.h"
#include "state/Global.h"
#include "state/scene_util.h"
#include "state/whole_number.h"

namespace {

constexpr float kRingPuzzleStep = 0.5f;        // seconds of a ring step
constexpr float kRingPuzzleCheckAfter = 0.5f;  // from the ring's start to the solved test
constexpr float kRingPuzzlePulse = 1.2f, kRingPuzzlePulseHalf = 0.2f;
constexpr int kRingPuzzleGroup = 4;            // pieces per target group

std::optional<int> ring_puzzle_button_ring(const std::string& name) {
    return name.size() > 3 ? game::readWholeNumber(std::string_view(name).substr(3), game::kSignedNumber) : std::nullopt;
}

// Rings or groups as the scene writes them; the built-in ones when it writes none.
// `ring` lists need two places at least, the last equal to the first.
std::optional<std::vector<std::vector<int>>> read_ring_lists(const std::vector<std::string>& texts, bool ring,
                                                        const std::function<void(const std::string&)>& report) {
    std::vector<std::vector<int>> out;
    bool ok = true;
    for (size_t i = 0; i < texts.size(); ++i) {
        std::string why;
        auto list = puzzle::number_list(texts[i], false, &why);
        const std::string which = "entry " + std::to_string(i + 1) + ": ";
        if (!list) {
            report(which + why);
            ok = false;
            continue;
        }
        for (int p : *list)
            if (p < 1) {
                report(which + "place " + std::to_string(p) + " is not a place");
                ok = false;
            }
        if (ring && (list->size() < 2 || list->front() != list->back())) {
            report(which + "a ring lists two places or more and ends on the place it starts from");
            ok = false;
        }
        out.push_back(std::move(*list));
    }
    if (!ok) return std::nullopt;
    return out;
}

}  // namespace

const eng::ComponentType& move_puzzle1::Type() {
    static const eng::ComponentType t = describe_puzzle<move_puzzle1>("move_puzzle1")
        .about("Twelve pieces on numbered places and ring buttons \"btnK\" that move every piece of ring K one place; pieces 1-4, 5-8, 9-12 must each fill their group of places.")
                                            .field("Skip", &PuzzleBase::Skip, puzzle_about::kSkip)
                                            .field("total_objects", &PuzzleBase::total_objects, puzzle_about::kTotalObjects)
                                            .field("total_buttons", &move_puzzle1::total_buttons, "the ring buttons the puzzle prepares itself")
                                            .field("rings", &move_puzzle1::rings, "entry K - 1: ring K's places, the last equal to the first; empty: the built-in rings, which cannot be solved by play")
                                            .field("groups", &move_puzzle1::groups, "entry g: the places of pieces 4g + 1 to 4g + 4; empty: the built-in groups");
    return t;
}

move_puzzle1::move_puzzle1() : PuzzleBase(kRow) { total_objects = 12; }

eng::GameObject move_puzzle1::place_object(int place) const { return puzzle::piece(gameObject(), place); }

void move_puzzle1::set_up() {
    auto log = [this](const std::string& p) { engine().log().write("move_puzzle1: " + p); };
    if (rings.empty()) rings_ = builtin::move_puzzle_rings();
    else if (auto r = read_ring_lists(rings, true, log)) {
        rings_ = std::move(*r);
        rings_.insert(rings_.begin(), std::vector<int>{});  // ring K at entry K
    }
    if (groups.empty()) groups_ = builtin::move_puzzle_groups();
    else if (auto g = read_ring_lists(groups, false, log)) groups_ = std::move(*g);

    for (int k = 1; k <= total_objects; ++k)
        if (Property* p = puzzle::ensure_property(place_object(k))) {
            p->id = "b_num";
            p->val = k;
            p->pro = k;
        }
    for (int k = 1; k <= total_buttons; ++k) {
        eng::GameObject b = gameObject().find("btn" + std::to_string(k));
        puzzle::ensure_collider(b);
        if (Property* p = puzzle::ensure_property(b)) {
            p->val = k;
            p->pro = 1;
        }
    }
}

void move_puzzle1::on_clk() {
    const Property* tp = current_target.get<Property>();
    if (!tp || tp->id == "b_num") return;
    const std::string& name = current_target.name();
    if (name.find("btn") == std::string::npos) return;
    move = false;
    count1 = 1;
    if (::Global* g = global()) g->Play_Sound("clk_snd");
    st = ring_puzzle_button_ring(name).value_or(0);
    for (int k = 1; k <= total_objects; ++k)
        if (Property* p = place_object(k).get<Property>()) p->pro = 1;
    eng::Tweens& tw = engine().tweens();
    const eng::Vec3 s = tp->scale;
    scale_Sequence = tw.sequence();
    scale_Sequence.append(tw.scale(current_target, {s.x * kRingPuzzlePulse, s.y * kRingPuzzlePulse, s.z}, kRingPuzzlePulseHalf));
    scale_Sequence.append(tw.scale(current_target, s, kRingPuzzlePulseHalf));
    scale_Sequence.setAutoKill(false);
    move_fun();
}

void move_puzzle1::move_fun() {
    if (press) return;
    static const std::vector<int> none;  // a button with no ring turns nothing
    const std::vector<int>& ring = st >= 1 && st < static_cast<int>(rings_.size()) ? rings_[static_cast<size_t>(st)] : none;
    std::vector<eng::GameObject> pieces{{}};
    for (int k = 1; k <= total_objects; ++k) pieces.push_back(place_object(k));
    puzzle::turn_ring(engine().tweens(), ring, pieces,
                      [this](int place) -> std::optional<eng::Vec3> {
                          const Property* p = place_object(place).get<Property>();
                          if (!p) return std::nullopt;
                          return p->position;
                      },
                      kRingPuzzleStep);
    count1 = static_cast<int>(ring.size());
    press = true;
    schedule_check(kRingPuzzleCheckAfter);
}

bool move_puzzle1::answer_matches() {
    int count = 0;
    for (int k = 1; k <= total_objects; ++k) {
        const size_t g = static_cast<size_t>((k - 1) / kRingPuzzleGroup);
        const Property* p = place_object(k).get<Property>();
        if (p && g < groups_.size() && puzzle::lists(groups_[g], p->val)) ++count;
    }
    return count >= total_objects;
}

void move_puzzle1::check_fun() {
    PuzzleBase::check_fun();
    if (move) press = false;  // not solved: the next press is taken
}

void move_puzzle1::reset_pieces() {
    eng::Tweens& tw = engine().tweens();
    for (int k = 1; k <= total_objects; ++k) {
        eng::GameObject piece = place_object(k);
        tw.killAll(piece);  // a ring still turning stops before the pieces are put back
        Property* p = piece.get<Property>();
        if (!p) continue;
        piece.setLocalPosition(p->position);
        piece.setLocalScale(p->scale);
        p->val = k;
        p->pro = 1;
    }
}

void move_puzzle1::check_scene(const eng::StagedNode& self, const eng::CheckReport& report) const {
    PuzzleBase::check_scene(self, report);
    for (int k = 1; k <= total_objects; ++k)
        if (!puzzle::staged_piece(self, k)) report("", "no piece 'b" + std::to_string(k) + "'");
    builtin::Rings ring_table = builtin::move_puzzle_rings();
    if (!rings.empty()) {
        auto r = read_ring_lists(rings, true, [&](const std::string& p) { report("rings", p); });
        if (!r) return;
        ring_table = std::move(*r);
        ring_table.insert(ring_table.begin(), std::vector<int>{});
    }
    size_t group_count = builtin::move_puzzle_groups().size();
    if (!groups.empty()) {
        if (!read_ring_lists(groups, false, [&](const std::string& p) { report("groups", p); })) return;
        group_count = groups.size();
    }
    if (total_objects > static_cast<int>(group_count) * kRingPuzzleGroup)
        report("groups", std::to_string(group_count) + " groups of four for " + std::to_string(total_objects) + " pieces");
    for (int k = 1; k <= total_buttons; ++k)
        if (!self.childNamed("btn" + std::to_string(k))) report("total_buttons", "no button 'btn" + std::to_string(k) + "'");
    const int ring_count = static_cast<int>(ring_table.size()) - 1;
    std::set<int> reported;  // a place on several rings is named once
    for (size_t c = 0; c < self.childCount(); ++c) {
        const std::string& name = self.childAt(c).nodeName();
        if (name.rfind("btn", 0) != 0) continue;
        const std::optional<int> k = ring_puzzle_button_ring(name);
        if (!k || *k < 1 || *k > ring_count) {
            report("", "'" + name + "' names no ring (1 to " + std::to_string(ring_count) + ")");
            continue;
        }
        for (int place : ring_table[static_cast<size_t>(*k)]) {
            if (!reported.insert(place).second) continue;
            const eng::StagedNode* p = puzzle::staged_piece(self, place);
            if (!p) report("", "ring " + std::to_string(*k) + " of '" + name + "': no object 'b" + std::to_string(place) + "' for its place");
            else if (place > total_objects && !p->get<Property>())
                report("", "place object 'b" + std::to_string(place) + "' needs a Property to record its place");
        }
    }
}
