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
    boxes_.clear();
    for (const ActiveObject& a : active)
        if (const BoxCollider2D* c = a.data->collider.get(); c && c->enabled)
            boxes_.push_back({colliderRect(*c, a.world), a.id, c->isTrigger});
    std::sort(boxes_.begin(), boxes_.end(), [](const Box& p, const Box& q) { return p.rect.min.x < q.rect.min.x; });

    next_.clear();
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const Box& p = boxes_[i];
        for (size_t j = i + 1; j < boxes_.size() && boxes_[j].rect.min.x < p.rect.max.x; ++j) {
            const Box& q = boxes_[j];
            if (!(p.trigger || q.trigger) || !p.rect.overlaps(q.rect)) continue;
            next_.push_back(lower(p.id, q.id) ? Pair{p.id, q.id} : Pair{q.id, p.id});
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
