#include "scenes/Bg_Enter.h"

#include "platform/engine.h"
#include "scenes/WheelLock.h"
#include "state/scene_util.h"
#include "state/Global.h"
#include "state/whole_number.h"

const eng::ComponentType& Bg_Enter::Type() {
    static const eng::ComponentType t = eng::describe<Bg_Enter>("Bg_Enter")
        .field("left_bg_num", &Bg_Enter::left_bg_num)
        .field("right_bg_num", &Bg_Enter::right_bg_num)
        .field("left_bg_rot", &Bg_Enter::left_bg_rot)
        .field("right_bg_rot", &Bg_Enter::right_bg_rot)
        .field("seen_true", &Bg_Enter::seen_true);
    return t;
}

const eng::ComponentType& Bgmove::Type() {
    static const eng::ComponentType t = eng::describe<Bgmove>("Bgmove").op("clk_enab_fun", &Bgmove::clk_enab_fun);
    return t;
}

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

void Bgmove::onStart() {
    if (gameObject().name().find("arw") != std::string::npos)
        if (eng::SpriteRenderer* s = gameObject().sprite()) s->sortingOrder = 10;
}

void Bgmove::onPointerDown(const eng::PointerEvent&) {
    if (Global::menu_open) return;
    if (bgmove_enable != 0 || !Global::mouse_enabled) return;
    temp_bgscale = gameObject().localScale();
    bgmove_enable = 1;
    if (!gameObject().parent().get<WheelLock>())
        engine().tweens().scale(gameObject(), {0.9f * temp_bgscale.x, 0.9f * temp_bgscale.y, temp_bgscale.z}, 0.1f);
}

int Bgmove::target_room() const {
    const std::string& name = gameObject().name();
    if (name == "left_arw") return Global::left_bg_num;
    if (name == "right_arw") return Global::right_bg_num;
    // A direct link: three letters, then the room number ("lnk12" leads to room 12).
    if (name.size() > 3)
        if (auto n = game::readWholeNumber(std::string_view(name).substr(3), game::kSignedNumber)) return *n;
    engine().log().write("Bgmove: no room number in the name " + name);
    return Global::current_bg;
}

void Bgmove::onPointerUp(const eng::PointerEvent&) {
    if (bgmove_enable != 1 || !Global::mouse_enabled) return;
    Global* g = Global::of(*this);
    if (!g) return;
    Global::mouse_enabled = false;
    bgmove_enable = 2;
    if (!gameObject().parent().get<WheelLock>())
        engine().tweens().scale(gameObject(), temp_bgscale, 0.1f);
    game::hide(g->canvas("Bg" + std::to_string(Global::current_bg)));
    Global::current_bg = target_room();
    g->Play_Sound("Bgmove_snd");
    game::show(g->canvas("Bg" + std::to_string(Global::current_bg)));
    g->invoke("mouse_enab_fun", 0.2f);
    invoke("clk_enab_fun", 0.2f);
}

void Bgmove::clk_enab_fun() { bgmove_enable = 0; }
