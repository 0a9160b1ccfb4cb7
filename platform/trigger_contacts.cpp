#include "platform/trigger_contacts.h"

#include <algorithm>
#include <tuple>

#include "platform/component.h"
#include "platform/picking.h"

namespace eng {

namespace {

bool lower(ObjectId x, ObjectId y) { return std::tie(x.index, x.generation) < std::tie(y.index, y.generation); }

template <class F>
void deliver(Scene& scene, ObjectId target, F fn) {
    GameObject obj(&scene, target);
    const auto* list = obj.components();
    if (!list) return;
    std::vector<Component*> snapshot;
    for (const auto& c : *list) snapshot.push_back(c.get());
    for (Component* c : snapshot) {
        if (!obj.activeInHierarchy() || scene.isBeingDestroyed(target)) return;
        if (c->enabled()) fn(*c);
    }
}

}  // namespace

void TriggerContacts::update(Scene& scene, const std::vector<ActiveObject>& active) {
    // Only pairs with a trigger count, so each trigger looks for the boxes whose x range
    // meets its own; all boxes are sorted by their left edge.
    boxes_.clear();
    triggers_.clear();
    float widest = 0;
    for (const ActiveObject& a : active)
        if (const BoxCollider2D* c = a.data->collider.get(); c && c->enabled) {
            const Box b{colliderRect(*c, a.world), a.id, c->isTrigger};
            widest = std::max(widest, b.rect.max.x - b.rect.min.x);
            boxes_.push_back(b);
            if (b.trigger) triggers_.push_back(b);
        }
    auto byLeft = [](const Box& p, const Box& q) { return p.rect.min.x < q.rect.min.x; };
    std::sort(boxes_.begin(), boxes_.end(), byLeft);

    next_.clear();
    for (const Box& t : triggers_) {
        // Boxes starting further left than t.min.x - widest end before t begins.
        const Box probe{{{t.rect.min.x - widest, 0}, {}}, {}, false};
        auto it = std::lower_bound(boxes_.begin(), boxes_.end(), probe, byLeft);
        for (; it != boxes_.end() && it->rect.min.x < t.rect.max.x; ++it) {
            if (it->id == t.id || !it->rect.overlaps(t.rect)) continue;
            if (it->trigger && lower(it->id, t.id)) continue;  // two triggers: found from the lower one
            next_.push_back(lower(t.id, it->id) ? Pair{t.id, it->id} : Pair{it->id, t.id});
        }
    }
    std::sort(next_.begin(), next_.end());

    std::vector<Pair> ended, begun;
    std::set_difference(current_.begin(), current_.end(), next_.begin(), next_.end(), std::back_inserter(ended));
    std::set_difference(next_.begin(), next_.end(), current_.begin(), current_.end(), std::back_inserter(begun));
    current_.swap(next_);

    // Handlers may move, hide or destroy objects; the pairs were settled before they run.
    for (const Pair& p : ended) {
        deliver(scene, p.a, [&](Component& c) { c.onTriggerEnd(GameObject(&scene, p.b)); });
        deliver(scene, p.b, [&](Component& c) { c.onTriggerEnd(GameObject(&scene, p.a)); });
    }
    for (const Pair& p : begun) {
        deliver(scene, p.a, [&](Component& c) { c.onTriggerBegin(GameObject(&scene, p.b)); });
        deliver(scene, p.b, [&](Component& c) { c.onTriggerBegin(GameObject(&scene, p.a)); });
    }
}

}  // namespace eng
