#include "scenes/Bg_Enter.h"

#include "platform/engine.h"
#include "state/play_facts.h"
#include "state/scene_util.h"
#include "state/Global.h"

const eng::ComponentType& Bg_Enter::Type() {
    static const eng::ComponentType t = eng::describe<Bg_Enter>("Bg_Enter")
        .about("On each room object (\"Bg\" + n under the canvas): aims the inventory bar's two arrows at the neighbouring rooms, marks its clues as seen and saves whenever it is shown.")
        .field("left_bg_num", &Bg_Enter::left_bg_num, "the room the left arrow leads to; 0: no left arrow in this room")
        .field("right_bg_num", &Bg_Enter::right_bg_num, "the room the right arrow leads to; 0: no right arrow")
        .field("left_bg_rot", &Bg_Enter::left_bg_rot, "degrees the left arrow is turned in this room; its picture already points left, so 0 shows it as drawn")
        .field("right_bg_rot", &Bg_Enter::right_bg_rot, "degrees the right arrow is turned in this room")
        .field("seen_true", &Bg_Enter::seen_true, "seen flags set when the room is first shown, comma-separated (\"3,7\")");
    return t;
}

const facts::Declared<Bg_Enter> kBg_EnterFacts("Bg_Enter",
    "Shown, a room aims the arrows at its neighbours and marks its clues as seen.",
    [](const Bg_Enter& b, facts::Declaration& f) {
    f.passage();
    facts::Rule& shown = f.when("shown").giveSeenList(b.seen_true);
    for (const int n : {b.left_bg_num, b.right_bg_num})
        if (n != 0) {
            shown.give(facts::room(n));
            f.refers(facts::room(n), "an arrow leads to room " + std::to_string(n));
        }
});

void Bg_Enter::onEnable() {
    Global* g = Global::of(*this);
    if (!g) return;
    g->test_fun(seen_true, false, "0", 0);
    left_arw = g->canvas("inventory/left_arw");
    right_arw = g->canvas("inventory/right_arw");
    left_arw.setLocalScale({1, 1, 1});
    right_arw.setLocalScale({1, 1, 1});
    Global::left_bg_num = left_bg_num;
    Global::right_bg_num = right_bg_num;
    left_arw.setActive(left_bg_num != 0);
    if (left_bg_num != 0) left_arw.setLocalRotation(static_cast<float>(left_bg_rot));
    right_arw.setActive(right_bg_num != 0);
    if (right_bg_num != 0) right_arw.setLocalRotation(static_cast<float>(right_bg_rot));
    Global::resume = true;
    g->SaveGame();
}

void Bg_Enter::onStart() {
    Global* g = Global::of(*this);
    if (!g) return;
    Global::resume = true;
    game::setSeenFlags(engine(), seen_true, gameObject().path() + " Bg_Enter.seen_true", [g] { g->SaveGame(); });
}

void Bg_Enter::onDisable() {
    // Another room or the end screen takes its place: nothing will show this one.
    if (!Global::zoom && !Global::inner_open) return;
    if (Global* g = Global::of(*this)) g->screenshot_capture();
}
