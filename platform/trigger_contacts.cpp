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

void TriggerContacts::differences(const std::vector<Pair>& was, const std::vector<Pair>& now, std::vector<Pair>& ended,
                                  std::vector<Pair>& begun) {
    auto w = was.begin(), n = now.begin();
    while (w != was.end() && n != now.end()) {
        if (*w < *n) {
            ended.push_back(*w++);
        } else if (*n < *w) {
            begun.push_back(*n++);
        } else {
            ++w;
            ++n;
        }
    }
    ended.insert(ended.end(), w, was.end());
    begun.insert(begun.end(), n, now.end());
}

int TriggerContacts::cellOf(float v) const {
    const float c = std::clamp(v * perCell_, -1e9f, 1e9f);
    if (!(c == c)) return 0;  // not a number: any cell will do, the box meets nothing
    const int i = static_cast<int>(c);
    return i - (c < static_cast<float>(i));  // rounded down
}

uint32_t TriggerContacts::bucket(int cx, int cy) const {
    const uint32_t h = (static_cast<uint32_t>(cx) * 73856093u) ^ (static_cast<uint32_t>(cy) * 19349663u);
    return h & static_cast<uint32_t>(bucketStart_.size() - 2);
}

void TriggerContacts::leave(uint32_t at) {
    if (left_[at]) return;
    left_[at] = 1;
    leftList_.push_back(at);
}

template <class F>
void TriggerContacts::near(const Rect& r, F fn) {
    // Every reach the grid holds is no larger than a cell, so one that meets `r` has its
    // corner in a cell from the one before r's corner to the one of its far corner.
    const int x0 = cellOf(r.min.x) - 1, x1 = cellOf(r.max.x);
    const int y0 = cellOf(r.min.y) - 1, y1 = cellOf(r.max.y);
    if (int64_t{x1} - x0 > kMaxCellsAcross || int64_t{y1} - y0 > kMaxCellsAcross) {
        for (uint32_t j = 0; j < inPlan_.size(); ++j)  // much larger than a cell: every box
            if (inPlan_[j] && !left_[j]) fn(j);
        return;
    }
    ++look_;
    for (int cy = y0; cy <= y1; ++cy)
        for (int cx = x0; cx <= x1; ++cx) {
            const uint32_t b = bucket(cx, cy);
            if (bucketLook_[b] == look_) continue;  // two cells, one bucket
            bucketLook_[b] = look_;
            for (uint32_t k = bucketStart_[b]; k < bucketStart_[b + 1]; ++k)
                if (const uint32_t j = items_[k]; !left_[j]) fn(j);
        }
    for (uint32_t j : big_)
        if (!left_[j]) fn(j);
}

void TriggerContacts::makePlan() {
    // Cells as large as the largest reach of a box of at most twice the mean size; a larger
    // one is kept aside (a room-sized collider would otherwise put every box in one cell).
    // The margin is a quarter of that box's size.
    auto side = [](const Rect& r) { return std::max(r.max.x - r.min.x, r.max.y - r.min.y); };
    double sum = 0;
    size_t count = 0;
    for (const Box& b : *boxes_)
        if (b.seen.enabled) sum += side(b.rect), ++count;
    const float limit = count == 0 ? 1.0f : static_cast<float>(2 * sum / count);
    float base = 0;
    for (const Box& b : *boxes_)
        if (const float s = side(b.rect); b.seen.enabled && s <= limit) base = std::max(base, s);
    const float margin = base / 4;
    cell_ = std::max(base + 2 * margin, 1e-4f);
    perCell_ = 1 / cell_;

    const size_t n = boxes_->size();
    size_t buckets = 16;
    while (buckets < 2 * count) buckets *= 2;
    bucketStart_.assign(buckets + 1, 0);
    bucketLook_.assign(buckets, 0);
    look_ = 0;
    big_.clear();
    reach_.resize(n);
    wasTrigger_.resize(n);
    inPlan_.resize(n);
    bucketOf_.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        const Box& b = (*boxes_)[i];
        inPlan_[i] = b.seen.enabled;
        wasTrigger_[i] = b.seen.enabled && b.seen.isTrigger;
        bucketOf_[i] = ~0u;
        if (!b.seen.enabled) continue;
        Rect& r = reach_[i];
        r = {{b.rect.min.x - margin, b.rect.min.y - margin}, {b.rect.max.x + margin, b.rect.max.y + margin}};
        if (large(r)) {
            big_.push_back(i);
            continue;
        }
        bucketOf_[i] = bucket(cellOf(r.min.x), cellOf(r.min.y));
        ++bucketStart_[bucketOf_[i] + 1];
    }
    for (size_t b = 1; b < bucketStart_.size(); ++b) bucketStart_[b] += bucketStart_[b - 1];
    items_.resize(bucketStart_.back());
    bucketFill_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
    for (uint32_t i = 0; i < n; ++i)
        if (bucketOf_[i] != ~0u) items_[bucketFill_[bucketOf_[i]]++] = i;
    left_.assign(n, 0);
    leftList_.clear();
    havePlan_ = true;

    // The candidates: every trigger's reach with the reaches it meets (of two triggers,
    // the lower one's).
    candidates_.clear();
    for (uint32_t t : triggers_) {
        const Rect& rt = reach_[t];
        const ObjectId idt = (*boxes_)[t].id;
        near(rt, [&](uint32_t j) {
            const ObjectId idj = (*boxes_)[j].id;
            if (j == t || !reach_[j].overlaps(rt) || (wasTrigger_[j] && lower(idj, idt))) return;
            candidates_.push_back(lower(idt, idj) ? Candidate{{idt, idj}, t, j} : Candidate{{idj, idt}, j, t});
        });
    }
    std::sort(candidates_.begin(), candidates_.end(),
              [](const Candidate& x, const Candidate& y) { return x.pair < y.pair; });
}

void TriggerContacts::pairsOf(uint32_t i, std::vector<Pair>& out) {
    const Box& box = (*boxes_)[i];
    auto meet = [&](uint32_t j) {
        const Box& o = (*boxes_)[j];
        if (!o.seen.enabled || (!box.seen.isTrigger && !o.seen.isTrigger) || !o.rect.overlaps(box.rect) || o.id == box.id) return;
        out.push_back(lower(box.id, o.id) ? Pair{box.id, o.id} : Pair{o.id, box.id});
    };
    near(box.rect, meet);  // those still within their reach
    for (uint32_t j : leftList_) meet(j);
}

// Pairs of two boxes that stayed where they were keep last frame's answer; a pair with a
// box that moved, came or went is looked for again from the moved boxes.
void TriggerContacts::partialUpdate(std::vector<Pair>& ended, std::vector<Pair>& begun) {
    for (uint32_t m : moved_) movedStamp_[(*boxes_)[m].id.index] = stamp_;
    auto moved = [&](ObjectId id) { return movedStamp_[id.index] == stamp_; };
    fresh_.clear();
    for (uint32_t m : moved_)
        if ((*boxes_)[m].seen.enabled) pairsOf(m, fresh_);
    std::sort(fresh_.begin(), fresh_.end());
    fresh_.erase(std::unique(fresh_.begin(), fresh_.end()), fresh_.end());
    // The kept pairs stay in order, and none of them is among the fresh ones.
    old_.clear();
    next_.clear();
    for (const Pair& p : current_) (moved(p.a) || moved(p.b) ? old_ : next_).push_back(p);
    differences(old_, fresh_, ended, begun);
    const size_t kept = next_.size();
    next_.insert(next_.end(), fresh_.begin(), fresh_.end());
    std::inplace_merge(next_.begin(), next_.begin() + static_cast<std::ptrdiff_t>(kept), next_.end());
}

void TriggerContacts::update(Scene& scene, const std::vector<ActiveObject>& active, ColliderBoxes& boxes) {
    boxes.refresh(scene, active);
    const std::vector<ColliderBoxes::Entry>& entries = boxes.entries();
    const bool sameList = structure_ == scene.structureVersion() && entries.size() == count_;
    // The same boxes as at the last update (a new list changes the version too): so is every contact.
    if (sameList && boxesVersion_ == boxes.version()) return;
    const uint64_t since = sameList ? boxesVersion_ : 0;  // boxes changed after this have moved
    ++stamp_;
    structure_ = scene.structureVersion();
    boxesVersion_ = boxes.version();
    boxes_ = &entries;
    count_ = entries.size();
    moved_.clear();
    triggers_.clear();
    // In the same pass, the moved boxes that left the plan: out of their reach, new, or a
    // trigger now.
    const bool planned = sameList && havePlan_;
    for (uint32_t i = 0; i < entries.size(); ++i) {
        const ColliderBoxes::Entry& b = entries[i];
        if (b.seen.enabled && b.seen.isTrigger) triggers_.push_back(i);
        if (b.changed <= since) continue;
        moved_.push_back(i);
        if (movedStamp_.size() <= b.id.index) movedStamp_.resize(b.id.index + 1, 0);
        if (!planned || left_[i] || !b.seen.enabled) continue;
        const Rect& r = reach_[i];
        const bool within = b.rect.min.x >= r.min.x && b.rect.min.y >= r.min.y && b.rect.max.x <= r.max.x &&
                            b.rect.max.y <= r.max.y;
        if (!inPlan_[i] || !within || (b.seen.isTrigger && !wasTrigger_[i])) leave(i);
    }
    if (sameList && moved_.empty()) return;  // every box as it was: so is every contact
    // Many moved boxes: every pair is tested; a few: only theirs are looked for. Each look
    // meets every box that left the plan: past a point, a new plan costs less.
    const bool all = !sameList || moved_.size() >= std::max<size_t>(triggers_.size(), 1);
    if (!sameList || !havePlan_ || leftList_.size() > 16 + boxes_->size() / 32 ||
        (!all && leftList_.size() * moved_.size() > 4 * boxes_->size() + 64))
        makePlan();

    std::vector<Pair> ended, begun;
    if (all) {
        next_.clear();
        for (const Candidate& c : candidates_) {
            if (left_[c.a] | left_[c.b]) continue;
            const Box& p = (*boxes_)[c.a];
            const Box& q = (*boxes_)[c.b];
            if (p.seen.enabled && q.seen.enabled && (p.seen.isTrigger || q.seen.isTrigger) && p.rect.overlaps(q.rect)) next_.push_back(c.pair);
        }
        fresh_.clear();
        for (uint32_t j : leftList_)
            if ((*boxes_)[j].seen.enabled) pairsOf(j, fresh_);
        std::sort(fresh_.begin(), fresh_.end());
        fresh_.erase(std::unique(fresh_.begin(), fresh_.end()), fresh_.end());
        const size_t kept = next_.size();
        next_.insert(next_.end(), fresh_.begin(), fresh_.end());
        std::inplace_merge(next_.begin(), next_.begin() + static_cast<std::ptrdiff_t>(kept), next_.end());
        differences(current_, next_, ended, begun);
    } else {
        partialUpdate(ended, begun);
    }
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
