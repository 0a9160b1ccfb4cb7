#include "scenes/Bgmove.h"

#include "platform/engine.h"
#include "scenes/WheelLock.h"
#include "state/Global.h"
#include "state/play_facts.h"
#include "state/scene_util.h"
#include "state/whole_number.h"

const eng::ComponentType& Bgmove::Type() {
    static const eng::ComponentType t = eng::describe<Bgmove>("Bgmove")
        .about("Pressed, shows another room: the shared arrows of the inventory bar, or a direct link to one room.")
        .naming("left_arw or right_arw (the room comes from the shown room's Bg_Enter), or three characters and a room number: a link named go_4 leads to room 4")
        .op("clk_enab_fun", &Bgmove::clk_enab_fun, "takes presses again (0.2 s after a room change)")
        .check([](const Bgmove&, eng::ComponentCheck& c) {
            if (!is_arrow(c.objectName()) && !link_room(c.objectName()))
                c.problem("", "the name '" + c.objectName() +
                                  "' is neither an arrow (left_arw, right_arw) nor three characters followed by a room number");
        });
    return t;
}

const facts::Declared<Bgmove> kBgmoveFacts("Bgmove",
    "A direct link, pressed, shows its room; the arrows' rooms are their room's (Bg_Enter).",
    [](const Bgmove& m, facts::Declaration& f) {
    f.passage();
    if (const auto n = Bgmove::link_room(m.gameObject().name())) {
        f.when("pressed").give(facts::room(*n));
        f.refers(facts::room(*n), "the link leads to room " + std::to_string(*n));
    }
});

std::optional<int> Bgmove::link_room(std::string_view name) {
    if (is_arrow(name) || name.size() <= 3) return std::nullopt;
    return game::readWholeNumber(name.substr(3), game::kSignedNumber);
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
    if (auto n = link_room(name)) return *n;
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
