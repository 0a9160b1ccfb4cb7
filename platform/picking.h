// Which collider is under a point: the one drawn on top among the active, enabled ones.
//
// The frame's systems (pointer routing, trigger contacts) read the colliders' world boxes
// from one ColliderBoxes, which works a box out again only when its object's world
// transform or its collider's fields changed, so that a frame works out each box at most
// once and a system that looks again reads boxes side by side, not the objects.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/scene.h"

namespace eng {

// The sorting order an object is drawn at: its sprite renderer's, else its text's, else its
// image's; 0 when it has none of them.
int drawOrderOf(const ObjectData& d);

// The axis-aligned box around the local rectangle min..max under a transform (inline: the
// frame works out every moving collider's box with it; kept out of line, the box came back
// split across two registers and was read back through memory at a stall).
[[gnu::always_inline]] inline Rect worldBox(const Affine2& m, Vec2 min, Vec2 max) {
    if (m.b == 0 && m.c == 0) {  // not rotated: the corners map straight to the box's
        const float x0 = m.a * min.x + m.tx, x1 = m.a * max.x + m.tx;
        const float y0 = m.d * min.y + m.ty, y1 = m.d * max.y + m.ty;
        return {{std::min(x0, x1), std::min(y0, y1)}, {std::max(x0, x1), std::max(y0, y1)}};
    }
    const Vec2 corners[4] = {m.apply(min), m.apply({max.x, min.y}), m.apply(max), m.apply({min.x, max.y})};
    Rect r{corners[0], corners[0]};
    for (const Vec2& p : corners) {
        r.min = {std::min(r.min.x, p.x), std::min(r.min.y, p.y)};
        r.max = {std::max(r.max.x, p.x), std::max(r.max.y, p.y)};
    }
    return r;
}

// World box of a collider under a world matrix (the box around the rotated, scaled rect).
[[gnu::always_inline]] inline Rect colliderRect(const BoxCollider2D& c, const Affine2& world) {
    const Vec2 half = c.size * 0.5f;
    return worldBox(world, c.offset - half, c.offset + half);
}

// The topmost collider at `point`: higher sorting order first, then later in depth-first
// hierarchy order (`active` is in that order). With `minimumSide` (world units), a collider
// smaller than that counts as grown to it about its centre (a finger's target).
GameObject pickTopmost(Scene& scene, const std::vector<ActiveObject>& active, Vec2 point, float minimumSide = 0);
// The same among `colliders` (the list's, from Scene::activeParts): the frame's pointer
// routing looks only at the objects that have a collider.
GameObject pickTopmost(Scene& scene, const std::vector<ActiveObject>& active,
                       const std::vector<ActiveCollider>& colliders, Vec2 point, float minimumSide = 0);

// A box grown about its centre to at least `side` each way.
Rect atLeast(const Rect& r, float side);

// The world boxes of the active list's colliders, by place in ActiveParts::colliders.
// refresh() must be given the list that Scene::activeObjects() (with transforms) has just
// returned; it compares every collider's fields with those its box was worked out from
// (they are plain fields that anyone may write), and reads an object's world transform
// only when the scene's transforms changed since the last refresh.
class ColliderBoxes {
public:
    struct Entry {
        Rect rect;           // the world box (empty while the collider is disabled)
        BoxCollider2D seen;  // the collider's fields the box was worked out from
        ObjectId id;
        uint32_t worldPass = 0;  // the object's ActiveObject::worldPass then
        uint64_t changed = 0;    // the version() at which the box last differed (rect, enabled, trigger)
    };
    // Brings every box up to date; true when one of them changed (or the list did).
    bool refresh(Scene& scene, const std::vector<ActiveObject>& active);
    const std::vector<Entry>& entries() const { return entries_; }
    // Counts the refreshes that changed a box (or the list): equal counts mean the same boxes.
    uint64_t version() const { return version_; }

private:
    std::vector<Entry> entries_;
    uint64_t structure_ = 0, transforms_ = 0, version_ = 0;
};

// The topmost collider at `point` among the boxes (just refreshed from `active`); the same
// answer as pickTopmost over the scene's colliders.
GameObject pickTopmost(Scene& scene, const std::vector<ActiveObject>& active, const ColliderBoxes& boxes,
                       Vec2 point, float minimumSide = 0);

}  // namespace eng
