#include "platform/scheduler.h"

#include <algorithm>

#include "platform/scene.h"
#include "platform/scene_impl.h"

namespace eng {

namespace {

bool callable(const GameObject& owner) {
    return owner.valid() && !owner.scene()->isBeingDestroyed(owner.id());
}

}  // namespace

void Scheduler::add(Component& c, const OpDesc& op, double due, float period, uint64_t frame) {
    calls_.push_back({c.gameObject(), &c, &op, due, period, frame, nextSeq_++});
}

void Scheduler::runDue(double now, uint64_t frame) {
    std::vector<Call> due;
    auto keep = calls_.begin();
    for (auto& call : calls_) {
        if (!call.owner.valid()) continue;  // its component is gone: dropped
        if (call.frame < frame && call.due <= now + kDueTolerance)
            due.push_back(call);
        else
            *keep++ = call;
    }
    calls_.erase(keep, calls_.end());
    std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (Call& call : due) {
        if (!callable(call.owner)) continue;
        call.op->call(*call.target);
        if (call.period >= 0 && call.owner.valid()) {
            call.due += call.period;
            call.frame = frame;
            call.seq = nextSeq_++;
            calls_.push_back(call);
        }
    }
}

size_t Scheduler::pending() const {
    size_t n = 0;
    for (const auto& call : calls_)
        if (call.owner.valid()) ++n;
    return n;
}

}  // namespace eng
