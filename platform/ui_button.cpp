#include "platform/ui_button.h"

#include "platform/engine.h"

namespace eng {

const ComponentType& UiButton::Type() {
    static const ComponentType t = describe<UiButton>("UiButton")
        .about("A button binding: a click (press and release over the collider) calls an operation by name on a component of a target object.")
        .field("target", &UiButton::target, "the object carrying the component; none: this object")
        .field("component", &UiButton::component, "the component's type name")
        .field("operation", &UiButton::operation, "the operation to call");
    return t;
}

void UiButton::onPointerDown(const PointerEvent&) { pressed_ = true; }

void UiButton::onPointerUp(const PointerEvent& e) {
    if (!pressed_) return;
    pressed_ = false;
    if (gameObject().colliderBounds().contains(e.world.xy())) fire();
}

bool UiButton::fire() {
    GameObject t = target ? target : gameObject();
    if (const auto* list = t.components())
        for (const auto& c : *list)
            if (c->type().name == component) {
                if (const OpDesc* op = c->type().op(operation)) {
                    op->call(*c);
                    return true;
                }
                break;
            }
    // Paths as the scene data writes them: the root is "#root".
    const std::string where = !t ? "none" : t == gameObject().root() ? "#root" : t.path();
    engine().log().write("button " + gameObject().path() + ": no operation " + component + "." + operation + " on " + where);
    return false;
}

}  // namespace eng
