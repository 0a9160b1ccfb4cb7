#include "items/HitScript.h"

#include "items/Inventory_Script.h"
#include "items/numbers.h"
#include "platform/engine.h"
#include "state/Global.h"
#include "state/scene_util.h"
#include "state/play_facts.h"

namespace {

void disable_collider(eng::GameObject o) {
    if (eng::BoxCollider2D* c = o.collider()) c->enabled = false;
}

void set_renderer(eng::GameObject o, bool on) {
    if (eng::SpriteRenderer* s = o.sprite()) s->enabled = on;
}

void check_board(const HitScript& h, eng::ComponentCheck& c) {
    if (h.hit_arr.empty()) c.problem("hit_arr", "a board needs at least one hit number");
    for (size_t i = 0; i < h.hit_arr.size(); ++i) {
        items::checkFlagNumber(c, "hit_arr[" + std::to_string(i) + "]", h.hit_arr[i], 0, false);
        if (i > 0 && h.hit_arr[i] != h.hit_arr[0] + static_cast<int>(i))
            c.problem("hit_arr", "the hit numbers of a board run on from the first, one by one");
    }
    items::checkFlagNumber(c, "Saw_Another_Hint", h.Saw_Another_Hint, 1, true);
    if (h.Animation_Time < 0) c.problem("Animation_Time", "a time of 0 s or more");
}

}  // namespace

const eng::ComponentType& HitScript::Type() {
    static const eng::ComponentType t = eng::describe<HitScript>("HitScript")
        .about("A target that takes inventory items dragged onto it: a board (single hit: one item; multi hit: a run of items, one slot \"panel/\" + n each), or a key target.")
        .naming("a board has \"board\" in its name; the key targets are key_hit1 and key_hit2 (they take item 6)")
        .naming("children: \"panel\" (the unsolved look, with a slot per hit number on a multi-hit board), \"object\" (the solved look), \"char\" on a final board")
        .field("hit_arr", &HitScript::hit_arr, "the item numbers it takes, which are also its hit flags; several run on one by one from the first")
        .field("hide_arr", &HitScript::hide_arr, "objects hidden when it is complete")
        .field("show_arr", &HitScript::show_arr, "objects shown when it is complete")
        .field("Panel_Active", &HitScript::Panel_Active, "keep the \"panel\" with the placed pictures after completion")
        .field("Hit_Type", &HitScript::Hit_Type, "multi hit: 1 any item of the run fills the slot it is dropped on; 2 each item fills its own slot; else flag 0")
        .field("Animation_Time", &HitScript::Animation_Time, "seconds of the \"panel\" animation before the solved look")
        .field("Saw_Another_Hint", &HitScript::Saw_Another_Hint, "a seen flag set on completion; 0: none")
        .field("char_scale", &HitScript::char_scale, "not 0: the final target, whose completion ends the game")
        .field("Hit_move_type", &HitScript::Hit_move_type, "where a placed picture slides in from on a multi-hit board; None: no slide")
        .op("hide_show", &HitScript::hide_show, "the completion's show and hide lists")
        .op("call_fun", &HitScript::call_fun, "shows the solved look \"object\"")
        .check(check_board);
    return t;
}

const facts::Declared<HitScript> kHitScriptFacts("HitScript",
    "A target takes items dragged onto it (Inventory_Script decides the drop): a board (\"board\" in its name) the items of its hit numbers, then shows its solved look and its show list and, when final (char_scale), ends the game; a key target (\"key_hit1\", \"key_hit2\") the key, then shows its \"object\" (the way it unlocks).",
    [](const HitScript& h, facts::Declaration& f) {
    const std::string& name = h.gameObject().name();
    const eng::GameObject object = h.gameObject().find("object");
    if (name == "key_hit1" || name == "key_hit2") {
        const int flag = name == "key_hit1" ? Inventory_Script::kKey : Inventory_Script::kSecondKeyHit;
        f.owns(facts::hit(flag));
        f.refers(facts::item(Inventory_Script::kKey), "the key target takes item " + std::to_string(Inventory_Script::kKey));
        facts::Rule& r = f.when("takes the key").need(facts::item(Inventory_Script::kKey)).give(facts::hit(flag));
        r.give(facts::shown(object));
        if (h.Saw_Another_Hint != 0) r.give(facts::seen(h.Saw_Another_Hint));
        return;
    }
    if (name.find("board") == std::string::npos) {
        f.problem("a target takes items only when its name holds \"board\" or it is key_hit1 or key_hit2");
        return;
    }
    facts::Rule& r = f.when("completed");
    for (const int n : h.hit_arr) {
        f.owns(facts::hit(n));
        f.refers(facts::item(n), "the target takes item " + std::to_string(n));
        r.need(facts::item(n)).give(facts::hit(n));
        if (h.hit_arr.size() > 1) f.require(h.slot(n), "the board has no slot panel/" + std::to_string(n));
    }
    r.give(facts::shown(object)).giveAll(h.show_arr);
    if (h.Saw_Another_Hint != 0) r.give(facts::seen(h.Saw_Another_Hint));
    if (h.char_scale != 0) r.give(facts::end());
});

eng::GameObject HitScript::panel() const { return gameObject().find("panel"); }
eng::GameObject HitScript::slot(int hit) const { return gameObject().find("panel/" + std::to_string(hit)); }

void HitScript::see_hint() const {
    if (Saw_Another_Hint != 0) game::setFlagAt(Global::seen_arr, Saw_Another_Hint);
}

void HitScript::onStart() {
    eng::GameObject self = gameObject();
    if (hit_arr.empty()) return;
    if (hit_arr.size() == 1) {
        const int h = hit_arr[0];
        set_renderer(slot(h), false);  // the placed picture waits
        if (game::flagAt(Global::hit_arr, h)) {
            completed_start();
            return;
        }
        game::show(panel());
        game::hide(self.find("object"));
        if (eng::BoxCollider2D* c = self.collider()) c->isTrigger = true;
        else engine().log().write("HitScript: the single-hit board " + self.path() + " has no box collider");
        self.setTag("Finish");
        return;
    }
    size_t placed = 0;
    for (const int h : hit_arr) {
        eng::GameObject s = slot(h);
        if (game::flagAt(Global::hit_arr, h)) {
            set_renderer(s, true);
            disable_collider(s);
            ++placed;
            continue;
        }
        set_renderer(s, false);
        if (s && !s.collider()) {
            eng::BoxCollider2D* c = s.addCollider();
            c->size = {0.05f, 0.05f};
            c->isTrigger = true;
        }
        s.setTag("Finish");
    }
    if (placed < hit_arr.size()) {
        game::show(panel());
        game::hide(self.find("object"));
        return;
    }
    completed_start();
}

void HitScript::completed_start() {
    game::hide(panel());
    game::show(gameObject().find("object"));
    disable_collider(gameObject());
    hide_show();
}

void HitScript::hide_show() {
    for (const eng::GameObject& o : hide_arr) game::hide(o);
    for (const eng::GameObject& o : show_arr) game::show(o);
    if (!Panel_Active) return;
    game::show(panel());
    for (const int h : hit_arr)
        if (game::flagAt(Global::hit_arr, h)) set_renderer(slot(h), true);
}

void HitScript::hide_show_fun(float anim_time) { invoke("hide_show", anim_time); }
void HitScript::object_mc_visible_fun(float time_cnt) { invoke("call_fun", time_cnt); }
void HitScript::call_fun() { game::show(gameObject().find("object")); }

void HitScript::hit_obj_anim(eng::GameObject hit_obj, MyEnum move_type) {
    if (move_type == MyEnum::None || !hit_obj) return;
    // The offset is one picture size in world units, applied to the local position.
    const eng::Vec3 p = hit_obj.localPosition();
    const eng::Vec3 s = hit_obj.localScale();
    const eng::Vec2 size = hit_obj.spriteBounds().size();
    eng::Vec3 start = p;
    switch (move_type) {
        case MyEnum::Top: start.y += size.y; break;
        case MyEnum::Bottom: start.y -= size.y; break;
        case MyEnum::Left: start.x -= size.x; break;
        case MyEnum::Right: start.x += size.x; break;
        case MyEnum::None: break;
    }
    eng::Tweens& tw = engine().tweens();
    hit_obj.setLocalPosition(start);  // at once: no frame at its place before the slide
    scale_Sequence = tw.sequence()
                         .append(tw.moveLocal(hit_obj, p, 0.3f))
                         .append(tw.scale(hit_obj, {1.15f * s.x, 1.15f * s.y, s.z}, 0.1f))
                         .append(tw.scale(hit_obj, s, 0.1f));
}
