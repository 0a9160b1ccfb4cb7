#include "items/Object_Collect.h"

#include "items/box_add.h"
#include "items/numbers.h"
#include "platform/engine.h"
#include "state/Global.h"
#include "state/scene_util.h"
#include "state/play_facts.h"
#include "state/condition.h"

namespace {

constexpr size_t kObjPrefix = 3;  // "obj"

}  // namespace

const eng::ComponentType& Object_Collect::Type() {
    static const eng::ComponentType t = eng::describe<Object_Collect>("Object_Collect")
        .about("A collectable item in a room or view: pressed, its picture flies into the inventory and its number is held; once per game it may make an entrance.")
        .naming("\"obj\" and the item number, 1 to 104 (obj6 is item 6); its pictures are the children named 6 of the slot template and of the flight object")
        .field("appear_effect", &Object_Collect::appear_effect, "the entrance the first time it is shown: Thunder1 or BlueStar (Global's effect templates); None, Ground and Blast make none")
        .field("iobj_remove", &Object_Collect::iobj_remove, "a removal list applied when it is collected (items no longer needed); \"\": none")
        .field("iobj_conditions", &Object_Collect::iobj_conditions, "the condition under which that removal applies")
        .op("obj_showing_fun1", &Object_Collect::obj_showing_fun1, "the appearing after a Thunder1 entrance (2.6 s after its effect)")
        .op("obj_showing_fun2", &Object_Collect::obj_showing_fun2, "the appearing after a BlueStar entrance (the next frame)")
        .check([](const Object_Collect&, eng::ComponentCheck& check) {
            items::checkNameNumber(check, kObjPrefix, "obj", 1);
        });
    return t;
}

const facts::Declared<Object_Collect> kObject_CollectFacts("Object_Collect",
    "Pressed, a collectable joins the inventory, with its picture in the slot template and in the flight object.",
    [](const Object_Collect& o, facts::Declaration& f) {
    const auto n = items::numberInName(o.gameObject().name(), kObjPrefix);
    if (!n || !items::isObjectNumber(*n)) return;
    f.owns(facts::item(*n));
    f.when("collected").give(facts::item(*n));
    if (const Global* g = f.global()) {
        f.require(box_add::picture(g->iBox, *n), "the slot template " + g->iBox.path() + " has no picture '" + std::to_string(*n) + "'");
        f.require(box_add::picture(g->tween_mc, *n), "the flight object " + g->tween_mc.path() + " has no picture '" + std::to_string(*n) + "'");
    }
    if (const auto removed = parseRemovalList(o.iobj_remove))
        for (const int k : *removed)
            if (k != 0) f.refers(facts::item(k), "iobj_remove takes item " + std::to_string(k));
});

std::optional<int> Object_Collect::number() const {
    const auto n = items::numberInName(gameObject().name(), kObjPrefix);
    if (n && items::isObjectNumber(*n)) return n;
    engine().log().write("Object_Collect: " + gameObject().path() + " is not named \"obj\" and an object number");
    return std::nullopt;
}

void Object_Collect::onCreate() {
    const auto n = number();
    if (n && Global::of(*this) && game::flagAt(Global::obj_arr, *n)) engine().scene().destroy(gameObject());
}

void Object_Collect::onStart() {
    Global* g = Global::of(*this);
    const auto n = number();
    if (!g || !n) return;
    if (game::flagAt(Global::obj_arr, *n)) {
        engine().scene().destroy(gameObject());
        return;
    }
    if (game::flagAt(Global::obj_eff_arr1, *n)) return;  // the entrance is once per game
    switch (appear_effect) {
        case effectz::Thunder1: make_entrance(*g, g->obj_coll_eff, "obj_showing_fun1", 2.6f); break;
        case effectz::BlueStar: make_entrance(*g, g->BlueStar_eff, "obj_showing_fun2", 0.0f); break;
        case effectz::None:
        case effectz::Ground:
        case effectz::Blast: break;
    }
}

void Object_Collect::make_entrance(Global& g, eng::GameObject effect_template, const char* showing, float delay) {
    eng::GameObject self = gameObject();
    const eng::Vec3 at = self.position();
    self.setActive(false);
    // The effect's copy ends its own life (Timed_Destroy on the template).
    engine().scene().instantiate(effect_template, g.Canvas).setPosition(at);
    game::setFlagAt(Global::obj_eff_arr1, *number());
    g.SaveGame();
    invoke(showing, delay);
}

void Object_Collect::obj_showing_fun1() { show_up(); }
void Object_Collect::obj_showing_fun2() { show_up(); }

void Object_Collect::show_up() {
    eng::GameObject self = gameObject();
    eng::Tweens& tw = engine().tweens();
    self.setActive(true);
    const float y = self.localPosition().y;
    const eng::Vec3 s = self.localScale();
    self.setLocalScale({0, 0, 0});
    const eng::Vec3 small{0.3f * s.x, 0.3f * s.y, s.z};
    tw.sequence().append(tw.scale(self, small, 0)).append(tw.scale(self, small, 0)).append(tw.scale(self, s, 0.7f));
    tw.sequence().append(tw.fadeSprite(self, 0.4f, 0)).append(tw.fadeSprite(self, 1, 0.4f));
    tw.sequence().append(tw.moveLocalY(self, y + 0.5f, 0)).append(tw.moveLocalY(self, y, 0.4f));
}

void Object_Collect::onPointerDown(const eng::PointerEvent& e) {
    Global* g = Global::of(*this);
    if (!g) return;
    eng::GameObject self = gameObject();
    if (Global::menu_open || self.name().find("obj") == std::string::npos || Global::tween_val != 0 ||
        !Global::mouse_enabled)
        return;
    const auto n = number();
    if (!n) return;  // logged: the press is ignored
    Global::mouse_enabled = false;
    Global::tween_val = *n;
    g->obj_col_eff_fun(self);
    game::setFlagAt(Global::obj_arr, *n);
    if (!iobj_remove.empty()) g->iobj_remove_conditions(iobj_conditions, iobj_remove);
    engine().scene().destroy(self);

    // The flight: from the pointer to the pop-up box's place, 0.7 s.
    target = e.world;
    eng::GameObject flight = g->tween_mc;
    flight.setPosition(target);
    game::show(flight.find("effect"));
    game::show(box_add::picture(flight, *n));
    engine().tweens().moveLocal(flight, Global::ibox_pos, 0.7f);

    Global::inv_arr.add(*n);
    g->Play_Sound("objtake_snd");
    g->SaveGame();
    if (::box_add* box = g->box_add.get()) {
        box->add_btn1();
    } else {
        // Without the box nothing would open input again.
        engine().log().write("Object_Collect: the scene has no box_add; the slot is not shown");
        Global::tween_val = 0;
        Global::mouse_enabled = true;
    }
}
