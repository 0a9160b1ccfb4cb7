#include "scenes/Screen_Script.h"

#include <algorithm>

#include "platform/engine.h"
#include "scenes/Menu_Script.h"
#include "scenes/Zoom_Touch.h"
#include "state/Global.h"

const eng::ComponentType& Screen_Script::Type() {
    static const eng::ComponentType t = eng::describe<Screen_Script>("Screen_Script")
        .about("How the game shows itself beyond its objects: the window title, touch wording, room cross-fades, view zooms and the menu dimmer; it only draws and sounds.")
        .field("title", &Screen_Script::title, "the window's and the web page's title")
        .field("touch_instruction", &Screen_Script::touch_instruction, "the instruction text on touch screens and the phone (\"\": the instruction as it is)")
        .field("room_fade", &Screen_Script::room_fade, "seconds of the cross-fade between rooms; 0: none")
        .field("zoom_in", &Screen_Script::zoom_in, "seconds a view takes to zoom out of what opened it; 0: none")
        .field("zoom_sound", &Screen_Script::zoom_sound, "the sound played as a view opens; \"\": none")
        .field("zoom_back", &Screen_Script::zoom_back, "the sorting order of a view's back while it zooms")
        .field("zoom_front", &Screen_Script::zoom_front, "the sorting order of a view's front while it zooms")
        .field("menu_dim", &Screen_Script::menu_dim, "a dark picture shown over the room while the settings menu is open; none: no dimming")
        .field("dim_alpha", &Screen_Script::dim_alpha, "the dimmer's alpha with the menu open");
    return t;
}

bool Screen_Script::touch_screen(eng::Engine& engine) {
    return engine.platform() == eng::PlatformKind::Android || engine.touchScreen();
}

void Screen_Script::onStart() {
    if (!title.empty()) engine().setTitleText(title.key);
    // Global's start-up (on the root, so before this) has put its instruction text in place.
    if (Global* g = Global::of(*this))
        if (!touch_instruction.empty() && touch_screen(engine())) engine().showText(g->inst_txt, touch_instruction.key);
    last_room_ = Global::current_bg;
    last_zoom_ = Global::zoom;
    last_inner_ = Global::inner_open;
    dim_behind_menu();
}

void Screen_Script::onUpdate() {
    Global* g = Global::of(*this);
    // What opened this frame, by the input handlers before this step, is drawn from the
    // frame on screen before it.
    const bool zoom_opened = Global::zoom && !last_zoom_;
    const bool inner_opened = Global::inner_open && !last_inner_;
    if ((zoom_opened || inner_opened) && zoom_in > 0) {
        const eng::GameObject from = inner_opened ? Global::current_inner_box : Zoom_Touch::current_zoom_mc;
        eng::Engine::Transition t;
        t.seconds = zoom_in;
        if (from) t.zoomFrom = from.collider() ? from.colliderBounds() : from.spriteBounds();
        t.zoomBack = zoom_back;
        t.zoomFront = zoom_front;
        engine().startTransition(t);
        if (g && !zoom_sound.empty()) g->Play_Sound(zoom_sound);
    } else if (Global::current_bg != last_room_ && room_fade > 0) {
        engine().startTransition({room_fade, std::nullopt, 0, 0});
    }
    last_room_ = Global::current_bg;
    last_zoom_ = Global::zoom;
    last_inner_ = Global::inner_open;
    dim_behind_menu();
}

void Screen_Script::dim_behind_menu() {
    eng::SpriteRenderer* dim = menu_dim.sprite();
    if (!dim) return;
    // As far open as the panel has slid in, while the menu counts as open.
    float open = 0;
    const Global* g = Global::of(*this);
    const eng::GameObject menu = g ? g->canvas("Menu") : eng::GameObject{};
    if (Global::menu_open && menu.activeInHierarchy()) {
        const float x = menu.localPosition().x;
        open = std::clamp((Menu_Script::menu_closed_x - x) / (Menu_Script::menu_closed_x - Menu_Script::open_x(engine().platform())),
                          0.0f, 1.0f);
    }
    dim->color.a = dim_alpha * open;
    dim->enabled = open > 0;
}
