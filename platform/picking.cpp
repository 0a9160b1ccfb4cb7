#include "platform/picking.h"

#include <algorithm>

namespace eng {

int drawOrderOf(const ObjectData& d) {
    if (d.sprite) return d.sprite->sortingOrder;
    if (d.text) return d.text->sortingOrder;
    if (d.image) return d.image->sortingOrder;
    return 0;
}

Rect atLeast(const Rect& r, float side) {
    const Vec2 c = r.center(), s = r.size();
    const float hw = std::max(s.x, side) / 2, hh = std::max(s.y, side) / 2;
    return {{c.x - hw, c.y - hh}, {c.x + hw, c.y + hh}};
}

namespace {

// Keeps the topmost of the colliders hit so far: higher sorting order, then later in
// hierarchy order (the candidates come in that order).
struct Topmost {
    const ActiveObject* best = nullptr;
    int bestOrder = 0;
    void consider(const ActiveObject& a, const BoxCollider2D& c, Vec2 point, float minimumSide) {
        if (!c.enabled) return;
        const Rect box = colliderRect(c, a.world);
        if (!(minimumSide > 0 ? atLeast(box, minimumSide) : box).contains(point)) return;
        const int order = drawOrderOf(*a.data);
        if (!best || order >= bestOrder) {  // later in hierarchy order wins a tie
            best = &a;
            bestOrder = order;
        }
    }
    GameObject result(Scene& scene) const { return best ? GameObject(&scene, best->id) : GameObject{}; }
};

}  // namespace

GameObject pickTopmost(Scene& scene, const std::vector<ActiveObject>& active, Vec2 point, float minimumSide) {
    Topmost top;
    for (const ActiveObject& a : active)
        if (const BoxCollider2D* c = a.data->collider.get()) top.consider(a, *c, point, minimumSide);
    return top.result(scene);
}

GameObject pickTopmost(Scene& scene, const std::vector<ActiveObject>& active,
                       const std::vector<ActiveCollider>& colliders, Vec2 point, float minimumSide) {
    Topmost top;
    for (const ActiveCollider& c : colliders) top.consider(active[c.index], *c.collider, point, minimumSide);
    return top.result(scene);
}

namespace {

bool sameFields(const BoxCollider2D& p, const BoxCollider2D& q) {
    return p.size == q.size && p.offset == q.offset && p.isTrigger == q.isTrigger && p.enabled == q.enabled;
}

}  // namespace

bool ColliderBoxes::refresh(Scene& scene, const std::vector<ActiveObject>& active) {
    const std::vector<ActiveCollider>& colliders = scene.activeParts().colliders;
    const bool sameList = structure_ == scene.structureVersion() && entries_.size() == colliders.size();
    // No local transform written since the last refresh: every world transform is as it was.
    const bool sameWorlds = sameList && transforms_ == scene.transformVersion();
    structure_ = scene.structureVersion();
    transforms_ = scene.transformVersion();
    bool changed = !sameList;
    entries_.resize(colliders.size());
    for (size_t i = 0; i < colliders.size(); ++i) {
        const BoxCollider2D& c = *colliders[i].collider;
        Entry& e = entries_[i];
        if (sameWorlds && sameFields(c, e.seen)) continue;
        const ActiveObject& a = active[colliders[i].index];
        if (sameList && !sameWorlds && a.worldPass == e.worldPass && sameFields(c, e.seen)) continue;
        const Rect rect = c.enabled ? colliderRect(c, a.world) : Rect{};
        if (!sameList || !(rect == e.rect) || c.enabled != e.seen.enabled || c.isTrigger != e.seen.isTrigger) {
            e.changed = version_ + 1;
            changed = true;
        }
        e.rect = rect;
        e.seen = c;
        e.id = a.id;
        e.worldPass = a.worldPass;
    }
    if (changed) ++version_;
    return changed;
}

GameObject pickTopmost(Scene& scene, const std::vector<ActiveObject>& active, const ColliderBoxes& boxes,
                       Vec2 point, float minimumSide) {
    const std::vector<ColliderBoxes::Entry>& entries = boxes.entries();
    const std::vector<ActiveCollider>& colliders = scene.activeParts().colliders;
    const ActiveObject* best = nullptr;
    int bestOrder = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ColliderBoxes::Entry& e = entries[i];
        if (!e.seen.enabled || !(minimumSide > 0 ? atLeast(e.rect, minimumSide) : e.rect).contains(point)) continue;
        const ActiveObject& a = active[colliders[i].index];
        const int order = drawOrderOf(*a.data);
        if (!best || order >= bestOrder) {  // later in hierarchy order wins a tie
            best = &a;
            bestOrder = order;
        }
    }
    return best ? GameObject(&scene, best->id) : GameObject{};
}

}  // namespace eng
