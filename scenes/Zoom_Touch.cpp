#include "scenes/Zoom_Touch.h"

#include "platform/engine.h"
#include "scenes/Custom_Script.h"
#include "scenes/finale.h"
#include "state/scene_util.h"
#include "state/Global.h"
#include "state/condition.h"
#include "state/play_facts.h"
#include "state/savefile/save_data.h"
#include "state/whole_number.h"

const eng::ComponentType& Zoom_Touch::Type() {
    static const eng::ComponentType t = eng::describe<Zoom_Touch>("Zoom_Touch")
        .about("A hot spot in a room: pressed, opens its zoom view; once the view's puzzle is solved it shows its solved look (child \"object\", hiding \"panel\"), and a final one ends the game.")
        .naming("four characters and the number of the view it opens: clok12 opens zoom12 under the zoom container (1 to 104)")
        .field("seen_true", &Zoom_Touch::seen_true, "seen flags set at every press, comma-separated (\"3,7\")")
        .field("zoom_end_conditions", &Zoom_Touch::zoom_end_conditions, "a condition; while it holds the hot spot is done and opens nothing (\"\" or \"0\": none)")
        .field("char_scale", &Zoom_Touch::char_scale, "not 0: solving this view ends the game, the congratulation picture (child \"char\") growing to this scale")
        .field("hide_show_time", &Zoom_Touch::hide_show_time, "seconds from the solve to the solved look and the show and hide lists")
        .field("quick_object_show", &Zoom_Touch::quick_object_show, "show the solved look at once when solved, without waiting hide_show_time")
        .field("hide_arr", &Zoom_Touch::hide_arr, "objects hidden once the view is solved (also on a later start)")
        .field("show_arr", &Zoom_Touch::show_arr, "objects shown once the view is solved (also on a later start)")
        .op("hide_show_fun", &Zoom_Touch::hide_show_fun, "the after-solve step: closes the open view and shows the room and the solved hot spot")
        .op("hide_show_time_fun", &Zoom_Touch::hide_show_time_fun, "the solved look and the show and hide lists (hide_show_time after the solve)")
        .op("game_complete_fun", &Zoom_Touch::game_complete_fun, "the finale of a final view: the congratulation picture flies out")
        .op("congrts_page", &Zoom_Touch::congrts_page, "shows the end screen (2 s after the finale)")
        .check([](const Zoom_Touch&, eng::ComponentCheck& c) {
            if (!view_number(c.objectName()))
                c.problem("", "the name '" + c.objectName() + "' is not four characters followed by a view number");
        });
    return t;
}

const facts::Declared<Zoom_Touch> kZoom_TouchFacts("Zoom_Touch",
    "Pressed, a hot spot opens its view and marks its clues as seen; once the view's puzzle is solved it shows its solved look and its show list, and a final one (char_scale) ends the game.",
    [](const Zoom_Touch& z, facts::Declaration& f) {
    const auto n = Zoom_Touch::view_number(z.gameObject().name());
    if (!n) return;
    f.refers(facts::view(*n), "the hot spot opens view " + std::to_string(*n));
    f.when("pressed").give(facts::view(*n)).giveSeenList(z.seen_true);
    facts::Rule& solved = f.when("its view solved").need(facts::solved(*n));
    solved.give(facts::shown(z.gameObject().find("object"))).giveAll(z.show_arr);
    if (z.char_scale != 0) solved.give(facts::end());
});

std::optional<int> Zoom_Touch::view_number(std::string_view name) {
    if (name.size() <= 4) return std::nullopt;
    const auto n = game::readWholeNumber(name.substr(4), game::kSignedNumber);
    if (!n || *n < 1 || *n >= save::kFlagCount) return std::nullopt;
    return n;
}

namespace {

void disable_collider(eng::GameObject o) {
    if (eng::BoxCollider2D* c = o.collider()) c->enabled = false;
}

void show_solved(eng::GameObject trigger, const Zoom_Touch& z) {
    game::show(trigger.find("object"));
    game::hide(trigger.find("panel"));
    for (const eng::GameObject& o : z.hide_arr) game::hide(o);
    for (const eng::GameObject& o : z.show_arr) game::show(o);
}

}  // namespace

void Zoom_Touch::onStart() {
    eng::GameObject self = gameObject();
    if (zoom_num == 0) {
        const std::string& name = self.name();
        if (auto n = view_number(name)) zoom_num = *n;
        else
            engine().log().write("Zoom_Touch: no zoom number in the name " + name);
    }
    if (game::flagAt(Global::code_arr, zoom_num)) {  // solved in an earlier run or before this start
        disable_collider(self);
        show_solved(self, *this);
        return;
    }
    game::show(self.find("panel"));
    game::hide(self.find("object"));
    if (!self.collider()) {
        // The box covers the trigger's own picture, in its local units.
        eng::BoxCollider2D* box = self.addCollider();
        if (const eng::SpriteRenderer* s = self.sprite())
            if (const eng::SpriteInfo* info = engine().assets().sprite(s->sprite)) {
                box->size = info->worldSize();
                box->offset = {(0.5f - info->pivot.x) * box->size.x, (0.5f - info->pivot.y) * box->size.y};
            }
    }
}

int Zoom_Touch::opened_view() const {
    if (zoom_num != 0) return zoom_num;
    return view_number(gameObject().name()).value_or(0);
}

void Zoom_Touch::set_cursor(size_t index) {
    if (Global* g = Global::of(*this))
        if (auto* cs = g->Custom_Script.get()) cs->set_cursor(index);
}

void Zoom_Touch::onPointerEnter(const eng::PointerEvent&) {
    if (!Global::menu_open) set_cursor(1);
}

void Zoom_Touch::onPointerExit(const eng::PointerEvent&) {
    if (!Global::menu_open) set_cursor(0);
}

void Zoom_Touch::condition_fun() {
    solved_zoom = false;
    if (!zoom_end_conditions.empty() && zoom_end_conditions != "0") {
        Global* g = Global::of(*this);
        if (g && g->condition_holds(zoom_end_conditions)) {
            solved_zoom = true;
            disable_collider(gameObject());
        }
    }
}

void Zoom_Touch::onPointerUp(const eng::PointerEvent&) {
    if (Global::menu_open) return;
    Global* g = Global::of(*this);
    if (!g) return;
    g->SaveGame();
    if (!Global::mouse_enabled || game::flagAt(Global::code_arr, zoom_num)) return;
    game::setSeenFlags(engine(), seen_true, gameObject().path() + " Zoom_Touch.seen_true", [g] { g->SaveGame(); });
    condition_fun();
    if (solved_zoom) return;
    open_view(*g);
}

void Zoom_Touch::open_view(Global& view_global) {
    Global* g = &view_global;
    Global::current_zoom = opened_view();
    Global::zoom = true;
    current_zoom_mc = gameObject();
    set_cursor(0);
    // The settings menu stays: its hints are for the view too.
    game::hide(g->canvas("Bg" + std::to_string(Global::current_bg)));
    game::hide(g->canvas("inventory/left_arw"));
    game::hide(g->canvas("inventory/right_arw"));
    eng::GameObject zc = g->zoom_container;
    eng::GameObject bg = zc.find("bg");
    game::show(bg);
    const float ss = Global::ss_scale;
    if (engine().platform() == eng::PlatformKind::Android) {
        if (zoombg_scaleX == 0) zoombg_scaleX = bg.localScale().x * 100 / (Global::screen_fit * 100);
        bg.setLocalScale({zoombg_scaleX * ss, 100 * ss, 100 * ss});
    } else {
        bg.setLocalScale({100 * ss, 100 * ss, 100 * ss});
    }
    game::show(zc.find("zoom_close"));
    game::show(zc.find("zoom" + std::to_string(Global::current_zoom)));
}

void Zoom_Touch::hide_show_fun() {
    Global* g = Global::of(*this);
    if (!g) return;
    eng::GameObject zc = g->zoom_container;
    game::show(g->canvas("Menu"));
    game::hide(zc.find("bg"));
    game::hide(zc.find("zoom_close"));
    game::hide(zc.find("zoom" + std::to_string(Global::current_zoom)));
    game::show(g->canvas("Bg" + std::to_string(Global::current_bg)));
    solve_trigger(*g, current_zoom_mc, true);
}

void Zoom_Touch::solve_trigger(Global& g, eng::GameObject t, bool effect) {
    Zoom_Touch* tz = t.get<Zoom_Touch>();
    if (!tz) return;
    if (effect) g.open_eff_fun(t);
    disable_collider(t);
    if (eng::GameObject panel = t.find("panel")) {
        eng::Animation* a = panel.animation();
        if (a && !a->clips.empty())
            a->play(a->defaultClip.empty() ? a->clips.begin()->first : a->defaultClip);
        else
            game::hide(panel);
    }
    if (tz->char_scale != 0) tz->invoke("game_complete_fun", 3.0f);
    tz->invoke("hide_show_time_fun", tz->hide_show_time);
    if (tz->quick_object_show) game::show(t.find("object"));
}

void Zoom_Touch::hide_show_time_fun() {
    // Runs on the trigger that was solved (the after-solve step schedules it there).
    show_solved(gameObject(), *this);
}

void Zoom_Touch::game_complete_fun() {
    Global* g = Global::of(*this);
    if (!g) return;
    // The congratulation picture flies out from this trigger; the music goes on.
    game::finale_show(*g, gameObject().find("char"), char_scale, gameObject().position());
    invoke("congrts_page", 2.0f);
}

void Zoom_Touch::congrts_page() {
    if (Global* g = Global::of(*this)) game::finale_end_screen(*g);
}
