// Trigger contacts between overlapping box colliders of which at least one is a trigger:
// begin and end are reported once per pair per change, to the components of both objects.
#pragma once

#include <vector>

#include "platform/scene.h"

namespace eng {

class TriggerContacts {
public:
    // Finds this frame's overlapping pairs (sorted on x) and reports the changes.
    void update(Scene& scene, const std::vector<ActiveObject>& active);
    size_t contactCount() const { return current_.size(); }

private:
    struct Box {
        Rect rect;
        ObjectId id;
        bool trigger;
    };
    struct Pair {
        ObjectId a, b;  // a has the lower (index, generation)
        friend bool operator<(const Pair& p, const Pair& q) {
            return p.a.index != q.a.index           ? p.a.index < q.a.index
                   : p.a.generation != q.a.generation ? p.a.generation < q.a.generation
                   : p.b.index != q.b.index           ? p.b.index < q.b.index
                                                      : p.b.generation < q.b.generation;
        }
        friend bool operator==(const Pair& p, const Pair& q) { return p.a == q.a && p.b == q.b; }
    };
    std::vector<Box> boxes_, triggers_;
    std::vector<Pair> current_, next_;
};

}  // namespace eng
