#include "items/Door_script.h"

#include "items/numbers.h"
#include "platform/engine.h"
#include "state/Global.h"
#include "state/scene_util.h"
#include "state/play_facts.h"

namespace {

constexpr size_t kDoorPrefix = 4;  // "door"

}  // namespace

const eng::ComponentType& Door_script::Type() {
    static const eng::ComponentType t = eng::describe<Door_script>("Door_script")
        .about("Something that opens once when pressed (a door, drawer or lid) and stays open after a reload: its open look, a sliding part, show and hide lists.")
        .naming("with door_val 0: four characters and the door number (door3 is door 3, 1 to 104)")
        .naming("children: \"panel\" (the closed look, may carry an animation) and usually \"object\" (the open look)")
        .field("door_val", &Door_script::door_val, "the door number (its saved flag); 0: the number in the name")
        .field("move_clip", &Door_script::move_clip, "the part that slides aside; none: the door itself")
        .field("moveX", &Door_script::moveX, "local x the part slides to (moveX and moveY both 0: no slide)")
        .field("moveY", &Door_script::moveY, "local y the part slides to")
        .field("Animation_Time", &Door_script::Animation_Time, "seconds from the press to the open look")
        .field("zooming", &Door_script::zooming, "takes presses only while a zoom view is open (a door inside a view)")
        .field("saw_another_hint", &Door_script::saw_another_hint, "a seen flag set by the press; 0: none")
        .field("iobj_remove", &Door_script::iobj_remove, "an item used up by the press when held; 0: none")
        .field("open_eff", &Door_script::open_eff, "play the open effect (Custom_Script.open_eff) at the door")
        .field("hide_arr", &Door_script::hide_arr, "objects hidden when it opens (also on a later start)")
        .field("show_arr", &Door_script::show_arr, "objects shown when it opens (also on a later start)")
        .op("hide_show_fun", &Door_script::hide_show_fun, "the open look and the show and hide lists (Animation_Time after the press)")
        .check([](const Door_script& d, eng::ComponentCheck& c) {
            if (d.door_val == 0) items::checkNameNumber(c, kDoorPrefix, "", 1);
            else items::checkFlagNumber(c, "door_val", d.door_val, 1, false);
            items::checkFlagNumber(c, "saw_another_hint", d.saw_another_hint, 1, true);
            items::checkFlagNumber(c, "iobj_remove", d.iobj_remove, 1, true);
            if (d.Animation_Time < 0) c.problem("Animation_Time", "a time of 0 s or more");
        });
    return t;
}

const facts::Declared<Door_script> kDoor_scriptFacts("Door_script",
    "Pressed, a door opens whatever the inventory holds (an item in iobj_remove is used up if it is there): its open look, its sliding part and its show list appear.",
    [](const Door_script& d, facts::Declaration& f) {
    const int n = d.door_val != 0 ? d.door_val : items::numberInName(d.gameObject().name(), kDoorPrefix).value_or(0);
    if (!items::isObjectNumber(n)) return;
    f.owns(facts::door(n));
    facts::Rule& r = f.when("opened").give(facts::door(n)).give(facts::shown(d.gameObject().find("object")));
    r.give(facts::shown(d.move_clip)).giveAll(d.show_arr);
    if (d.saw_another_hint != 0) r.give(facts::seen(d.saw_another_hint));
    if (d.iobj_remove != 0) f.refers(facts::item(d.iobj_remove), "iobj_remove takes item " + std::to_string(d.iobj_remove));
});

std::optional<int> Door_script::number() {
    if (door_val == 0)
        if (const auto n = items::numberInName(gameObject().name(), kDoorPrefix)) door_val = *n;
    if (items::isObjectNumber(door_val)) return door_val;
    engine().log().write("Door_script: " + gameObject().path() + " has no door number (door_val " +
                         std::to_string(door_val) + ")");
    return std::nullopt;
}

void Door_script::onStart() {
    eng::GameObject self = gameObject();
    const auto n = number();
    if (!n) return;
    if (game::flagAt(Global::door_arr, *n)) {
        if (eng::BoxCollider2D* c = self.collider()) c->enabled = false;
        hide_show_fun();
        if (slides()) {
            game::show(sliding_part());
            sliding_part().setLocalPosition({moveX, moveY, 0});
        }
        return;
    }
    if (!self.collider()) {
        // The box covers the door's own picture, else its closed look's.
        eng::BoxCollider2D* box = self.addCollider();
        const eng::GameObject pictured = self.sprite() ? self : self.find("panel");
        if (const eng::SpriteRenderer* s = pictured.sprite())
            if (const eng::SpriteInfo* info = engine().assets().sprite(s->sprite)) {
                const eng::Vec3 scale = pictured.localScale();
                const eng::Vec3 at = pictured == self ? eng::Vec3{} : pictured.localPosition();
                box->size = {info->worldSize().x * scale.x, info->worldSize().y * scale.y};
                box->offset = {at.x + (0.5f - info->pivot.x) * box->size.x, at.y + (0.5f - info->pivot.y) * box->size.y};
            }
    }
    game::show(self.find("panel"));
    game::hide(self.find("object"));
}

void Door_script::onPointerDown(const eng::PointerEvent&) {
    Global* g = Global::of(*this);
    if (!g) return;
    if (zooming && !Global::zoom) return;
    if (saw_another_hint != 0) game::setFlagAt(Global::seen_arr, saw_another_hint);
    if (iobj_remove != 0) g->iobj_remove_fun(iobj_remove);  // the door opens even when it finds nothing
    const auto n = number();
    if (!n || game::flagAt(Global::door_arr, *n)) return;
    eng::GameObject self = gameObject();
    if (!move_clip) move_clip = self;
    game::show(move_clip);
    game::setFlagAt(Global::door_arr, *n);
    if (eng::BoxCollider2D* c = self.collider()) c->enabled = false;
    g->SaveGame();
    g->Play_Sound("Dooropen_snd");
    game::playAnimation(self.find("panel"));
    if (slides()) {
        engine().tweens().moveLocalX(move_clip, moveX, 0.4f);
        engine().tweens().moveLocalY(move_clip, moveY, 0.4f);
    }
    if (open_eff) g->open_eff_fun(self);
    invoke("hide_show_fun", Animation_Time);
}

void Door_script::hide_show_fun() {
    eng::GameObject self = gameObject();
    game::hide(self.find("panel"));
    game::show(self.find("object"));
    for (const eng::GameObject& o : hide_arr) game::hide(o);
    for (const eng::GameObject& o : show_arr) game::show(o);
    game::show(move_clip);
}
