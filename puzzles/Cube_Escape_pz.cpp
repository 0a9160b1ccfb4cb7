#include "puzzles/Cube_Escape_pz.h"

#include "items/Property.h"
#include "platform/engine.h"
#include "puzzles/puzzle_util.h"

namespace {
constexpr int kCubeSlots = 10;
constexpr int kCubeLower = 6;       // slots 6 to 10 form the lower row
constexpr int kCubeRowStep = 5;         // slot N + 5 lies under slot N
constexpr int kCubeStartColumn = 3;
constexpr float kCubeMoveTime = 0.5f;
constexpr float kCubeAfterDrop = 0.5f, kCubeAfterLift = 0.5f, kCubeAfterStep = 0.6f;
}  // namespace

const eng::ComponentType& Cube_Escape_pz::Type() {
    static const eng::ComponentType t = describe_puzzle<Cube_Escape_pz>("Cube_Escape_pz")
        .about("Three blocks on two rows of five slots (\"h1\" to \"h10\") and a mover (\"mover\") that carries the lower row; the blocks must stand in order on the lower row.").field("Skip", &PuzzleBase::Skip, puzzle_about::kSkip)
        .field("start_slots", &Cube_Escape_pz::start_slots, "the slot each block starts on (block 1's first): three different slots, 1 to 10");
    return t;
}

Cube_Escape_pz::Cube_Escape_pz() : PuzzleBase(kRow) { total_objects = 3; }

eng::GameObject Cube_Escape_pz::slot(int n) const { return gameObject().find("h" + std::to_string(n)); }
eng::GameObject Cube_Escape_pz::block(int k) const { return gameObject().find("b" + std::to_string(k)); }

eng::GameObject Cube_Escape_pz::button(int n) const {
    const std::string name = "btn" + std::to_string(n);
    const eng::GameObject fixed = gameObject().find(name);
    return fixed ? fixed : gameObject().find("mover/" + name);
}

int Cube_Escape_pz::mover_column() const {
    const Property* p = mover.get<Property>();
    return p ? p->pos : kCubeStartColumn;
}

namespace {
bool valid_start(const std::vector<int>& slots, int blocks) {
    if (static_cast<int>(slots.size()) != blocks) return false;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] < 1 || slots[i] > kCubeSlots) return false;
        for (size_t j = 0; j < i; ++j)
            if (slots[j] == slots[i]) return false;
    }
    return true;
}
}  // namespace

void Cube_Escape_pz::set_up() {
    if (valid_start(start_slots, total_objects)) {
        pos_arr.fill(0);
        for (int k = 1; k <= total_objects; ++k) {
            const int n = start_slots[static_cast<size_t>(k - 1)];
            pos_arr[static_cast<size_t>(n)] = k;
            b_pos_arr[static_cast<size_t>(k)] = n;
        }
    }
    for (int n = 1; n <= kCubeSlots; ++n) {
        eng::GameObject s = slot(n);
        puzzle::ensure_collider(s);
        if (Property* p = puzzle::ensure_property(s)) {
            p->val = n;
            p->id = "hit_mc";
            if (pos_arr[static_cast<size_t>(n)] != 0) p->clip_mc = block(pos_arr[static_cast<size_t>(n)]);
        }
        if (n <= total_buttons) {
            eng::GameObject b = button(n);
            puzzle::ensure_collider(b);
            if (Property* p = puzzle::ensure_property(b)) {
                p->val = n;
                p->id = "button";
            }
        }
        if (n <= total_objects && n < static_cast<int>(b_pos_arr.size()))
            if (Property* p = puzzle::ensure_property(block(n))) {
                p->val = n;
                p->pos = b_pos_arr[static_cast<size_t>(n)];
            }
    }
    mover = gameObject().find("mover");
    if (Property* p = puzzle::ensure_property(mover)) p->pos = kCubeStartColumn;
}

bool Cube_Escape_pz::accepts(eng::GameObject target) const {
    const Property* p = target.get<Property>();
    return p && (p->id == "button" || p->id == "hit_mc");
}

void Cube_Escape_pz::on_pick() {
    if (current_target.get<Property>()->id == "button") mover_fun();
    else click_fun();
}

void Cube_Escape_pz::click_fun() {
    Property* from = current_target.get<Property>();
    if (!from || from->id != "hit_mc" || !from->clip_mc) return;
    const int n = from->val;
    const int column = mover_column();
    if ((n == 1 && column != 2) || (n == kCubeRowStep && column != 4)) return;
    auto empty = [this](int t) {
        const Property* p = slot(t).get<Property>();
        return p && !p->clip_mc;
    };
    int to = 0;
    if (n <= kCubeRowStep && empty(n + kCubeRowStep)) {
        to = n + kCubeRowStep;  // a drop: the answer test follows
    } else if (n >= kCubeLower && n <= kCubeSlots && empty(n - kCubeRowStep)) {
        to = n - kCubeRowStep;  // a lift: input opens again
    } else {
        return;
    }
    eng::GameObject b = from->clip_mc;
    Property* bp = b.get<Property>();
    Property* target = slot(to).get<Property>();
    if (!bp || !target) return;
    move = false;
    bp->pos = to;
    engine().tweens().moveLocal(b, slot(to).localPosition(), kCubeMoveTime);
    target->clip_mc = b;
    from->clip_mc = {};
    if (to > kCubeRowStep) schedule_check(kCubeAfterDrop);
    else invoke("move_enab_fun", kCubeAfterLift);
}

void Cube_Escape_pz::mover_fun() {
    const Property* button = current_target.get<Property>();
    Property* m = mover.get<Property>();
    if (!button || !m) return;
    int step = 0;
    if (button->val == 2 && m->pos <= 3) step = 1;
    else if (button->val == 1 && m->pos >= 3) step = -1;
    if (step == 0) return;
    for (int k = 1; k <= total_objects; ++k)  // no block leaves the lower row
        if (const Property* bp = block(k).get<Property>(); bp && bp->pos >= kCubeLower &&
                                                           (bp->pos + step < kCubeLower || bp->pos + step > kCubeSlots))
            return;
    move = false;
    m->pos += step;
    eng::Tweens& tw = engine().tweens();
    tw.moveLocalX(mover, slot(m->pos).localPosition().x, kCubeMoveTime);
    for (int k = 1; k <= total_objects; ++k) {
        eng::GameObject b = block(k);
        Property* bp = b.get<Property>();
        if (!bp || bp->pos < kCubeLower) continue;
        if (Property* old = slot(bp->pos).get<Property>(); old && old->clip_mc == b) old->clip_mc = {};
        bp->pos += step;
        if (Property* now = slot(bp->pos).get<Property>()) now->clip_mc = b;
        tw.moveLocal(b, slot(bp->pos).localPosition(), kCubeMoveTime);
    }
    invoke("move_enab_fun", kCubeAfterStep);
}

bool Cube_Escape_pz::answer_matches() {
    const Property* first = gameObject().find("b1").get<Property>();
    if (!first) return false;
    int count = 0;
    for (int k = 1; k <= 3; ++k)
        if (const Property* bp = block(k).get<Property>(); bp && bp->pos >= kCubeLower && bp->pos == first->pos - (k - 1))
            ++count;
    return count >= total_objects;
}

void Cube_Escape_pz::reset_pieces() {
    eng::Tweens& tw = engine().tweens();
    for (int n = 1; n <= kCubeSlots; ++n)
        if (Property* p = slot(n).get<Property>()) {
            p->val = n;
            p->clip_mc = pos_arr[static_cast<size_t>(n)] != 0 ? block(pos_arr[static_cast<size_t>(n)]) : eng::GameObject{};
        }
    for (int k = 1; k <= total_objects; ++k) {
        eng::GameObject b = block(k);
        tw.killAll(b);  // a drop or step still running stops before the block is put back
        if (Property* p = b.get<Property>()) {
            p->val = k;
            p->pos = b_pos_arr[static_cast<size_t>(k)];
            b.setLocalPosition(p->position);
        }
    }
    tw.killAll(mover);
    if (Property* p = mover.get<Property>()) {
        p->pos = kCubeStartColumn;
        mover.setLocalPosition(p->position);
    }
}

void Cube_Escape_pz::check_scene(const eng::StagedNode& self, const eng::CheckReport& report) const {
    PuzzleBase::check_scene(self, report);
    if (!valid_start(start_slots, total_objects))
        report("", "start_slots: " + std::to_string(total_objects) + " different slots from 1 to 10, one for each block");
    for (int n = 1; n <= kCubeSlots; ++n)
        if (!self.childNamed("h" + std::to_string(n))) report("", "no slot 'h" + std::to_string(n) + "'");
    for (int k = 1; k <= total_objects; ++k)
        if (!self.childNamed("b" + std::to_string(k))) report("", "no block 'b" + std::to_string(k) + "'");
    const eng::StagedNode* m = self.childNamed("mover");
    if (!m) {
        report("", "no 'mover'");
        return;
    }
    for (int k = 1; k <= total_buttons; ++k) {
        const std::string name = "btn" + std::to_string(k);
        if (!self.childNamed(name) && !m->childNamed(name))
            report("", "no mover button '" + name + "' (beside the mover, or 'mover/" + name + "' on it)");
    }
}
