#include "platform/pointer_router.h"

#include "platform/engine.h"
#include "platform/picking.h"

namespace eng {

namespace {

// Calls `fn` on every enabled component of `target`, as long as the object stays active.
template <class F>
void deliver(GameObject target, F fn) {
    const auto* list = target.components();
    if (!list || !target.activeInHierarchy() || target.scene()->isBeingDestroyed(target.id())) return;
    std::vector<Component*> snapshot;
    for (const auto& c : *list) snapshot.push_back(c.get());
    for (Component* c : snapshot) {
        if (!target.activeInHierarchy() || target.scene()->isBeingDestroyed(target.id())) return;
        if (c->enabled()) fn(*c);
    }
}

}  // namespace

void PointerRouter::route(Engine& engine, const std::vector<ActiveObject>& active, ColliderBoxes& boxes) {
    const Input& input = engine.input();
    const Vec2 screen = input.pointer();
    const Vec3 world = engine.screenToWorld(screen);
    const Camera& camera = engine.camera();
    const float unitsPerPixel = camera.referenceResolution.y > 0 ? camera.height / camera.referenceResolution.y : 0;
    boxes.refresh(engine.scene(), active);
    const GameObject over =
        pickTopmost(engine.scene(), active, boxes, world.xy(), input.minimumTarget() * unitsPerPixel);
    auto event = [&](Vec3 from) { return PointerEvent{screen, world, (world - from).xy()}; };

    if (over != hovered_) {
        const GameObject left = hovered_;
        hovered_ = over;
        if (left.valid()) deliver(left, [&](Component& c) { c.onPointerExit(event(world)); });
        if (over.valid()) deliver(over, [&](Component& c) { c.onPointerEnter(event(world)); });
    }

    if (input.pointerWentDown()) {
        ++presses_;  // numbered before its handlers run: what they open sees it as older
        pressed_ = over;
        lastWorld_ = world;
        if (over.valid()) deliver(over, [&](Component& c) { c.onPointerDown(event(world)); });
    } else if (input.pointerHeld() && pressed_.valid() && !(world == lastWorld_)) {
        const PointerEvent e = event(lastWorld_);
        lastWorld_ = world;
        deliver(pressed_, [&](Component& c) { c.onPointerDrag(e); });
    }

    if (input.pointerWentUp()) {
        const GameObject target = pressed_;
        const PointerEvent e = event(lastWorld_);
        pressed_ = {};
        if (target.valid()) deliver(target, [&](Component& c) { c.onPointerUp(e); });
    }
}

}  // namespace eng
