#include "scenes/Press_Look.h"

#include "platform/engine.h"
#include "scenes/Custom_Script.h"
#include "state/Global.h"
#include "state/scene_util.h"

namespace {
constexpr size_t kNormalCursor = 0, kHandCursor = 2;  // Custom_Script.cursor_arr

// The colours of an object's drawn parts: sprite, image, text.
std::vector<eng::Color*> colours(eng::GameObject o) {
    std::vector<eng::Color*> out;
    if (eng::SpriteRenderer* s = o.sprite()) out.push_back(&s->color);
    if (eng::Image* i = o.image()) out.push_back(&i->color);
    if (eng::Text* t = o.text()) out.push_back(&t->color);
    return out;
}

template <class F>
void forEachInTree(eng::GameObject o, const F& f) {
    if (!o || !o.activeInHierarchy()) return;
    f(o);
    for (int i = 0; i < o.childCount(); ++i) forEachInTree(o.child(i), f);
}
}  // namespace

const eng::ComponentType& Press_Look::Type() {
    static const eng::ComponentType t = eng::describe<Press_Look>("Press_Look")
        .about("The feel of a control: tinted while held, a click sound on release, the hand cursor under a mouse; put it first on the control's object.")
        .field("tint", &Press_Look::tint, "colour factors while a press is held; (1, 1, 1): no tint")
        .field("click_sound", &Press_Look::click_sound, "the sound played when a press is let go over it; \"\": none")
        .field("hand", &Press_Look::hand, "show the hand cursor while the pointer is over it")
        .field("menu_blocks", &Press_Look::menu_blocks, "no look and no sound while the settings menu is open")
        .field("rattle", &Press_Look::rattle, "a locked thing: a press shakes it briefly in place (drawing only)")
        .field("caption", &Press_Look::caption, "a short text shown on the caption plate (inventory/caption) at a press; \"\": none");
    return t;
}

bool Press_Look::blocked() const { return menu_blocks && Global::menu_open; }

void Press_Look::set_cursor(size_t index) {
    if (!hand || engine().platform() == eng::PlatformKind::Android) return;  // a phone has no pointer to show
    if (Global* g = Global::of(*this))
        if (auto* cs = g->Custom_Script.get()) cs->set_cursor(index);
}

void Press_Look::onPointerEnter(const eng::PointerEvent&) {
    if (blocked()) return;
    hovered_ = true;
    set_cursor(kHandCursor);
}

void Press_Look::onPointerExit(const eng::PointerEvent&) {
    if (!hovered_) return;
    hovered_ = false;
    set_cursor(kNormalCursor);
}

void Press_Look::onPointerDown(const eng::PointerEvent&) {
    if (!blocked()) press_on();
}

void Press_Look::onPointerUp(const eng::PointerEvent& e) {
    const bool was_held = held();
    press_off();
    if (!was_held || !gameObject().colliderBounds().contains(e.world.xy())) return;
    Global* g = Global::of(*this);
    if (g && !click_sound.empty()) g->Play_Sound(click_sound);
    if (rattle) game::rattle(gameObject(), rattle_);
    if (g) g->show_caption(caption);
}

void Press_Look::onDisable() {
    // Hidden while held or pointed at (a button that closes its page): nothing may stick.
    press_off();
    rattle_.kill(true);  // back where it stands
    if (hovered_) {
        hovered_ = false;
        set_cursor(kNormalCursor);
    }
}

void Press_Look::press_on() {
    press_off();
    held_ = true;
    auto tinted = [this](eng::Color c) {
        return eng::Color{c.r * tint.x, c.g * tint.y, c.b * tint.z, c.a};
    };
    forEachInTree(gameObject(), [&](eng::GameObject o) {
        for (eng::Color* colour : colours(o)) {
            const eng::Color now = tinted(*colour);
            tinted_.push_back({o, colour, *colour, now});
            *colour = now;
        }
    });
}

void Press_Look::press_off() {
    for (const Tinted& t : tinted_) {
        // Only the tint comes off: a colour that something else set meanwhile stays. The
        // part is looked up again: the object may have gone meanwhile.
        for (eng::Color* colour : colours(t.object))
            if (colour == t.colour && *colour == t.now) *colour = t.was;
    }
    tinted_.clear();
    held_ = false;
}
