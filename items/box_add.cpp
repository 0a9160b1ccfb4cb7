#include "items/box_add.h"

#include "platform/engine.h"
#include "state/scene_util.h"

const eng::ComponentType& box_add::Type() {
    static const eng::ComponentType t = eng::describe<box_add>("box_add")
        .castsTo<InventorySlots>()
        .about("The inventory box: the column of slots under Global.Boxes, one per held item, newest on top.")
        .op("add_fun", &box_add::add_fun, "shows the slot of the newly collected item (0.7 s after the collection)")
        .op("clk_enab_fun", &box_add::clk_enab_fun, "opens input again after an add (0.3 s after add_fun)");
    return t;
}

eng::GameObject box_add::picture(eng::GameObject holder, int number) {
    for (int i = 0; i < holder.childCount(); ++i)
        if (const eng::GameObject c = holder.child(i); c.name() == std::to_string(number)) return c;
    return {};
}

void box_add::give_trigger(eng::GameObject picture) {
    if (!picture || picture.collider()) return;
    eng::BoxCollider2D* box = picture.addCollider();
    const eng::Vec3 s = picture.localScale();
    box->size = {s.x != 0 ? 0.5f / s.x : 0.5f, s.y != 0 ? 0.5f / s.y : 0.5f};
    box->isTrigger = true;
}

std::vector<eng::GameObject> box_add::slots(eng::GameObject except) const {
    std::vector<eng::GameObject> out;
    Global* g = Global::of(*this);
    if (!g) return out;
    const eng::GameObject boxes = g->Boxes;
    for (int i = 0; i < boxes.childCount(); ++i) {
        const eng::GameObject c = boxes.child(i);
        if (c != except && !engine().scene().isBeingDestroyed(c.id())) out.push_back(c);
    }
    return out;
}

void box_add::move_to_rest(eng::GameObject slot, int index, int count, float seconds) {
    engine().tweens().killAll(slot);
    engine().tweens().moveLocalY(slot, -static_cast<float>(count - 1 - index) * kPitch, seconds);
}

eng::GameObject box_add::make_slot(Global& g, int item, float y) {
    eng::GameObject slot = engine().scene().instantiate(g.iBox, g.Boxes);
    slot.setName("slot" + std::to_string(item));
    slot.setLocalPosition({0, y, 0});
    slot.setLocalScale({1, 1, 1});
    const eng::GameObject pic = picture(slot, item);
    if (!pic) engine().log().write("box_add: the slot template has no picture named " + std::to_string(item));
    game::show(pic);
    give_trigger(pic);
    return slot;
}

void box_add::onStart() {
    Global* g = Global::of(*this);
    if (!g) return;
    init_box_pos = g->Boxes.localPosition().y;
    const int n = Global::inv_arr.size();
    for (int k = 0; k < n; ++k) make_slot(*g, Global::inv_arr[k], -static_cast<float>(n - 1 - k) * kPitch);
}

void box_add::add_btn1() {
    Global* g = Global::of(*this);
    if (!g) return;
    // A scrolled column comes back to its rest first.
    if (g->Boxes.position().y >= 1.0f) engine().tweens().moveLocalY(g->Boxes, init_box_pos, 0.7f);
    add_btn();
}

void box_add::add_btn() {
    Global* g = Global::of(*this);
    if (!g) return;
    ++pending_adds_;
    const std::vector<eng::GameObject> column = slots();
    const int count = static_cast<int>(column.size()) + pending_adds_;
    for (int i = 0; i < static_cast<int>(column.size()); ++i) move_to_rest(column[static_cast<size_t>(i)], i, count, 0.3f);

    eng::GameObject box = g->canvas("Box");
    game::show(box);
    box.setLocalScale({1, 1, 1});
    const float s = column.size() > 1 ? column[1].localScale().x : 1.0f;
    engine().tweens().scale(box, {s * 100, 100, 0}, 0.6f);
    invoke("add_fun", 0.7f);
}

void box_add::add_fun() {
    Global* g = Global::of(*this);
    if (!g) return;
    pending_adds_ = std::max(0, pending_adds_ - 1);
    game::hide(g->canvas("Box"));
    const int v = Global::inv_arr.empty() ? 0 : Global::inv_arr[Global::inv_arr.size() - 1];
    const eng::GameObject slot = make_slot(*g, v, 0);
    game::hide(picture(g->tween_mc, Global::tween_val));
    game::hide(g->tween_mc.find("effect"));
    give_trigger(picture(slot, Global::tween_val));
    invoke("clk_enab_fun", 0.3f);
}

void box_add::clk_enab_fun() {
    Global::tween_val = 0;
    Global::mouse_enabled = true;
}

void box_add::i_remove(eng::GameObject slot) {
    const std::vector<eng::GameObject> column = slots();
    const auto it = std::find(column.begin(), column.end(), slot);
    if (it == column.end()) {
        engine().log().write("box_add.i_remove: " + (slot ? slot.path() : std::string("none")) + " is not a slot");
        return;
    }
    const int k = static_cast<int>(it - column.begin());
    engine().scene().destroy(slot);
    // The older slots below rise by one place; the newer ones above stay. Their places come
    // from the layout, so a lift that starts while another move is under way ends right.
    const int count = static_cast<int>(column.size()) - 1 + pending_adds_;
    for (int j = k - 1; j >= 0; --j) move_to_rest(column[static_cast<size_t>(j)], j, count, 0.3f);
}
