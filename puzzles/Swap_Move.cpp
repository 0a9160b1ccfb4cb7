#include "puzzles/Swap_Move.h"

#include "items/Property.h"
#include "platform/engine.h"
#include "puzzles/builtin_boards.h"
#include "puzzles/puzzle_util.h"
#include "puzzles/ring_turn.h"
#include "state/Global.h"
#include "state/scene_util.h"
#include "state/whole_number.h"

namespace {
constexpr SwapRules kSwapMoveRules{.view_turn = 0.5f};
constexpr int kSwapMoveCompared = 8;        // pieces 1 to 8 have answer places
constexpr float kSwapMoveRingStep = 0.5f;   // seconds of a ring step
constexpr float kSwapMoveCheckAfterRing = 0.5f;

std::optional<int> swap_move_ring_number(const std::string& name) {
    return name.size() > 3 ? game::readWholeNumber(std::string_view(name).substr(3), game::kSignedNumber) : std::nullopt;
}
}  // namespace

const eng::ComponentType& Swap_Move::Type() {
    static const eng::ComponentType t = describe_puzzle<Swap_Move>("Swap_Move")
        .about("Twelve pieces on twelve places, changed by exchanges between linked places and by four ring buttons \"btn1\" to \"btn4\"; pieces 1 to 8 must reach their places.").field("Skip", &PuzzleBase::Skip, puzzle_about::kSkip);
    return t;
}

Swap_Move::Swap_Move() : SwapBoard(kRow, kSwapMoveRules, SwapMode::Swap) {
    total_objects = builtin::Swap_Move().total_objects;
}

void Swap_Move::set_up() {
    const builtin::SwapBoardData& data = builtin::Swap_Move();
    build_board(total_objects, data.table, data.ans_arr);
    for (int k = 1; k <= total_buttons; ++k) {
        eng::GameObject b = gameObject().find("btn" + std::to_string(k));
        puzzle::ensure_collider(b);
        if (Property* p = puzzle::ensure_property(b)) p->val = k;
    }
}

bool Swap_Move::selectable(eng::GameObject piece) const {
    const Property* p = prop(piece);
    const std::vector<int>* list = p ? neighbours_of(p->val) : nullptr;
    return list && !list->empty();
}

void Swap_Move::click_fun() {
    if (current_target.name().find("btn") != std::string::npos) {
        count1 = 1;
        if (::Global* g = global()) g->Play_Sound("clk_snd");
        for (int i = 1; i <= piece_count(); ++i)
            if (Property* p = prop(board_piece(i))) p->pro = 1;
        move_fun();
        return;
    }
    swap_click();
}

void Swap_Move::move_fun() {
    const builtin::Rings& rings = builtin::swap_move_rings();
    const std::optional<int> k = swap_move_ring_number(current_target.name());
    static const std::vector<int> none;
    const std::vector<int>& ring = k && *k >= 1 && *k < static_cast<int>(rings.size()) ? rings[static_cast<size_t>(*k)] : none;
    move = false;
    std::vector<eng::GameObject> pieces{{}};
    for (int i = 1; i <= piece_count(); ++i) pieces.push_back(board_piece(i));
    puzzle::turn_ring(engine().tweens(), ring, pieces,
                      [this](int place) -> std::optional<eng::Vec3> {
                          const Property* p = prop(board_piece(place));
                          if (!p) return std::nullopt;
                          return p->position;
                      },
                      kSwapMoveRingStep);
    count1 = static_cast<int>(ring.size());
    schedule_check(kSwapMoveCheckAfterRing);
}

bool Swap_Move::answer_matches() { return count_on_answer(kSwapMoveCompared, false) >= kSwapMoveCompared; }

void Swap_Move::check_scene(const eng::StagedNode& self, const eng::CheckReport& report) const {
    SwapBoard::check_scene(self, report);
    for (int i = 1; i <= total_objects; ++i)
        if (!puzzle::staged_piece(self, i)) report("", "no piece 'b" + std::to_string(i) + "'");
    const int rings = static_cast<int>(builtin::swap_move_rings().size()) - 1;
    for (int k = 1; k <= total_buttons; ++k)
        if (!self.childNamed("btn" + std::to_string(k))) report("", "no ring button 'btn" + std::to_string(k) + "'");
    for (size_t c = 0; c < self.childCount(); ++c) {
        const std::string& name = self.childAt(c).nodeName();
        if (name.rfind("btn", 0) != 0) continue;
        const std::optional<int> k = swap_move_ring_number(name);
        if (!k || *k < 1 || *k > rings)
            report("", "'" + name + "' names no ring (1 to " + std::to_string(rings) + ")");
    }
}
