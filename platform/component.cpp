// Component operations that go through its scene and engine.
#include "platform/component.h"

#include "platform/engine.h"
#include "platform/field_table.h"

namespace eng {

void* castComponent(const Component& c, ClassId id) {
    for (const auto& [cls, cast] : c.type().casts)
        if (cls == id) return cast(const_cast<Component&>(c));
    return nullptr;
}

Engine& Component::engine() const { return *owner_.engine(); }

void Component::setEnabled(bool enabled) {
    if (owner_.scene())
        owner_.scene()->setComponentEnabled(*this, enabled);
    else
        enabled_ = enabled;
}

void Component::invoke(std::string_view operation, float delaySeconds) {
    if (owner_.engine()) owner_.engine()->schedule(*this, operation, delaySeconds);
}

void Component::invokeRepeating(std::string_view operation, float delaySeconds, float periodSeconds) {
    if (owner_.engine()) owner_.engine()->schedule(*this, operation, delaySeconds, periodSeconds);
}

}  // namespace eng
