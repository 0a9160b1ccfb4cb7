#include "scenes/Hints.h"

#include "platform/engine.h"
#include "state/Global.h"
#include "state/scene_util.h"

const eng::ComponentType& Hints::Type() {
    static const eng::ComponentType t = eng::describe<Hints>("Hints")
        .about("Up to three hints for one room or view, given one at a time from the settings menu: a nudge, where the clue lies, the answer.")
        .field("place", &Hints::place, "the room (\"BgN\"), zoom view (\"zoomN\") or inner view (\"innerK\") the hints are for")
        .field("hints", &Hints::hints, "1 to 3 hints in the order they are given; the last gives the answer")
        .check([](const Hints& h, eng::ComponentCheck& c) {
            if (h.hints.empty() || h.hints.size() > max_hints)
                c.problem("hints", std::to_string(h.hints.size()) + " hints; a place has 1 to 3");
            for (size_t i = 0; i < h.hints.size(); ++i)
                if (h.hints[i].empty()) c.problem("hints[" + std::to_string(i) + "]", "an empty hint");
        });
    return t;
}

const eng::ComponentType& Hint_Panel::Type() {
    static const eng::ComponentType t = eng::describe<Hint_Panel>("Hint_Panel")
        .about("The hint panel that the settings menu's hint entry opens: the next hint for the room or view the player is in.")
        .field("places", &Hint_Panel::places, "the object whose children carry the Hints")
        .field("title", &Hint_Panel::title, "the text that counts the hints (\"Hint 2 of 3\")")
        .field("text", &Hint_Panel::text, "the text that shows the hint")
        .field("more_btn", &Hint_Panel::more_btn, "the button for the next hint, shown while the place has one")
        .field("none_text", &Hint_Panel::none_text, "what the panel says in a place that has no hints")
        .op("show_hint", &Hint_Panel::show_hint, "opens the panel on the player's place: its first hint, or the last one given")
        .op("more", &Hint_Panel::more, "gives the next hint of the place shown")
        .op("close", &Hint_Panel::close, "hides the panel");
    return t;
}

eng::GameObject Hint_Panel::current_place() const {
    const Global* g = Global::of(*this);
    if (!g) return {};
    if (Global::inner_open) return g->zoom_container.find("inner" + std::to_string(Global::current_inner_num));
    if (Global::zoom) return g->zoom_container.find("zoom" + std::to_string(Global::current_zoom));
    return g->canvas("Bg" + std::to_string(Global::current_bg));
}

const Hints* Hint_Panel::hints_for(eng::GameObject place) const {
    if (!place) return nullptr;
    for (int i = 0; i < places.childCount(); ++i)
        if (const Hints* h = places.child(i).get<Hints>(); h && h->place == place && !h->hints.empty()) return h;
    return nullptr;
}

int Hint_Panel::given(eng::GameObject place) const {
    const auto it = given_.find(place.path());
    return it == given_.end() ? 0 : it->second;
}

void Hint_Panel::show_hint() {
    shown_place_ = current_place();
    if (hints_for(shown_place_) && given(shown_place_) == 0) given_[shown_place_.path()] = 1;
    game::show(gameObject());
    show_current();
}

void Hint_Panel::more() {
    const Hints* h = hints_for(shown_place_);
    if (!h || !gameObject().activeInHierarchy()) return;
    int& n = given_[shown_place_.path()];
    if (n < static_cast<int>(h->hints.size())) ++n;
    show_current();
}

void Hint_Panel::close() { game::hide(gameObject()); }

void Hint_Panel::show_current() {
    const Hints* h = hints_for(shown_place_);
    const int n = h ? given(shown_place_) : 0;
    const int total = h ? static_cast<int>(h->hints.size()) : 0;
    eng::Engine& e = engine();
    if (h) e.showText(title, "ui.hints.count", {{"n", std::to_string(n)}, {"total", std::to_string(total)}});
    else e.showText(title, "ui.hints.title");
    e.showText(text, h ? h->hints[static_cast<size_t>(n - 1)].key : none_text.key);
    more_btn.setActive(h && n < total);
}
