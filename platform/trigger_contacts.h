// Trigger contacts between overlapping box colliders of which at least one is a trigger:
// begin and end are reported once per pair per change, to the components of both objects.
//
// The work follows what changed. Each update looks at every collider of the active list
// once (the scene's list of them) and compares its box with last frame's. When none
// changed, neither did any contact. When a few did, only their pairs are looked for again
// (the others keep last frame's answer); when many did, the candidate pairs are tested.
//
// Both rest on a plan made now and then: each box's reach (its box grown by a margin), a
// grid of cells that holds the boxes by the corner of their reach, and the candidate
// pairs, those whose reaches overlap and of which one is a trigger. While a box stays
// within its reach (and does not become a trigger), every box it can meet is among its
// candidates and is found in the grid where the plan put it; a box that leaves is met one
// by one instead. The plan is made again when the active list changes or too many boxes
// have left. Boxes much larger than most are kept out of the grid and met by every look.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/picking.h"
#include "platform/scene.h"

namespace eng {

class TriggerContacts {
public:
    // Finds this frame's overlapping pairs and reports the changes. `active` is the list
    // Scene::activeObjects() has just returned; `boxes` are refreshed from it.
    void update(Scene& scene, const std::vector<ActiveObject>& active, ColliderBoxes& boxes);
    size_t contactCount() const { return current_.size(); }

private:
    // A collider's box this frame, by its place in the scene's list of colliders.
    using Box = ColliderBoxes::Entry;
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
    struct Candidate {
        Pair pair;
        uint32_t a, b;  // places of pair.a and pair.b
    };
    // A box that spans more cells than this each way meets every box instead.
    static constexpr int kMaxCellsAcross = 8;

    void makePlan();
    bool large(const Rect& r) const { return r.max.x - r.min.x > cell_ || r.max.y - r.min.y > cell_; }
    int cellOf(float v) const;
    uint32_t bucket(int cx, int cy) const;
    void leave(uint32_t at);  // box `at` is no longer where the plan has it
    // Calls fn(place) for every place the grid may hold within reach of `r` (boxes that
    // left are not among them), then for the boxes kept out of the grid.
    template <class F>
    void near(const Rect& r, F fn);
    // Adds to `out` the pairs of box `i` with the boxes that may meet it as they are now:
    // a trigger meets any box, any other box only triggers.
    void pairsOf(uint32_t i, std::vector<Pair>& out);
    void partialUpdate(std::vector<Pair>& ended, std::vector<Pair>& begun);
    // The pairs only in `was` (sorted) go to `ended`, those only in `now` (sorted) to `begun`: one pass.
    static void differences(const std::vector<Pair>& was, const std::vector<Pair>& now, std::vector<Pair>& ended,
                            std::vector<Pair>& begun);

    const std::vector<Box>* boxes_ = nullptr;  // this frame's (the shared boxes), by place in the list
    size_t count_ = 0;                         // how many there were at the last update
    uint64_t structure_ = 0;          // the scene's structure the list was read at
    uint64_t boxesVersion_ = 0;       // the boxes' version then (ColliderBoxes::version)
    std::vector<uint32_t> moved_;     // places whose box differs from last frame's
    std::vector<uint32_t> triggers_;  // places of present triggers
    // The plan: by place, the reach, whether it was a trigger, and the bucket it was put
    // in (or none); the grid's buckets hold places by the cell of their reach's corner.
    bool havePlan_ = false;
    float cell_ = 1, perCell_ = 1;
    std::vector<Rect> reach_;
    std::vector<uint8_t> wasTrigger_, inPlan_;
    std::vector<uint32_t> bucketStart_, bucketFill_, bucketOf_, items_;
    std::vector<uint32_t> big_;         // places kept out of the grid
    std::vector<Candidate> candidates_;  // sorted by pair
    std::vector<uint8_t> left_;         // by place: no longer where the plan has it
    std::vector<uint32_t> leftList_;    // those places
    std::vector<uint64_t> bucketLook_;  // the look that last read each bucket
    uint64_t look_ = 0;
    std::vector<uint64_t> movedStamp_;  // by object slot: the update in which its box moved
    uint64_t stamp_ = 0;
    std::vector<Pair> current_, next_, old_, fresh_;
};

}  // namespace eng
