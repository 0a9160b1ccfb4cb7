#include "services/ButtonExtension.h"

const eng::ComponentType& ButtonListeners::Type() {
    static const eng::ComponentType t = eng::describe<ButtonListeners>("ButtonListeners")
        .about("The click listeners that the game adds to a button at run time (the more-games icons); the scene sets nothing.");
    return t;
}

void ButtonListeners::onPointerUp(const eng::PointerEvent& e) {
    if (!pressed_) return;
    pressed_ = false;
    if (gameObject().colliderBounds().contains(e.world.xy())) click();
}

void ButtonListeners::click() {
    // A listener may add listeners; those wait for the next click.
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
        auto listener = listeners_[i];
        listener();
    }
}
