// Playing tweens: delay, start values, loop cycles, sequence timelines and completion.
#include <algorithm>
#include <cmath>

#include "platform/ease.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/tween_impl.h"

namespace eng {
namespace {

// Enough for any sane timeline; stops an endless sequence of tiny cycles from eating a frame.
constexpr int kMaxCyclesPerUpdate = 1000;

Vec3 rounded(Vec3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

}  // namespace

void Tweens::Impl::update(float dt) {
    if (updating || flushing) return;
    updating = true;
    compact();
    // Tweens made by callbacks during this pass join the running list and start next frame.
    const size_t n = running.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t slot = running[i];
        const TweenData& d = slots[slot];
        if (d.dead || d.parent != kNoSlot || d.cycle.finished) continue;
        if (!stepPlain(slot, dt)) advance(slot, dt);
        if (!pendingCallbacks.empty()) {
            tellMoved();  // callbacks may look at world positions
            runCallbacks();
        }
    }
    tellMoved();
    compact();
    updating = false;
}

void Tweens::Impl::tellMoved() {
    if (touched) touched->touchTransforms();
    touched = nullptr;
}

// Most tweens a frame are started single tweens without a delay left: their whole step,
// here, inline. The rest (and the end of a plain tween's last cycle) take advance().
[[gnu::always_inline]] inline bool Tweens::Impl::stepPlain(uint32_t slot, float dt) {
    TweenData& d = slots[slot];
    if (d.delayLeft > 0 || !d.started || d.kind == TweenKind::Sequence) return false;
    const float local = d.cycle.local + dt;
    if (d.cycle.finished || !(d.duration > 0) || !(local < d.duration)) return false;
    d.cycle.local = local;
    if (!seekSingle(d, cycleTime(d.cycle, d.duration, d.loopType))) markDead(slot);
    return true;
}

bool Tweens::Impl::advance(uint32_t slot, float dt) {
    {
        TweenData& d = slots[slot];
        if (d.delayLeft > 0) {
            d.delayLeft -= dt;
            if (d.delayLeft > 0) return true;
            dt = -d.delayLeft;
            d.delayLeft = 0;
        }
    }
    const size_t mark = pendingCallbacks.size();
    auto stopSilently = [&] {
        pendingCallbacks.resize(mark);
        markDead(slot);
        return false;
    };
    if (!slots[slot].started && !startup(slot)) return stopSilently();

    TweenData& d = slots[slot];  // seeking never adds tweens, so this stays valid
    if (d.kind != TweenKind::Sequence) {
        advanceCycles(d.cycle, dt, d.duration, d.loops);
        if (!seek(slot, cycleTime(d.cycle, d.duration, d.loopType))) return stopSilently();
    } else {
        // Cycle by cycle, so nested tweens see every end they pass and their callbacks fire.
        for (int n = 0; n < kMaxCyclesPerUpdate; ++n) {
            bool crossed = false;
            const int cycle = d.cycle.cycle;
            const float left = advanceWithinCycle(d.cycle, dt, d.duration, d.loops, crossed);
            if (!crossed) {
                if (!seek(slot, cycleTime(d.cycle, d.duration, d.loopType))) return stopSilently();
                break;
            }
            const CycleState ended{cycle, d.duration, false};
            if (!seek(slot, cycleTime(ended, d.duration, d.loopType))) return stopSilently();
            if (d.cycle.finished) break;
            if (d.loopType == LoopType::Restart && !seek(slot, 0)) return stopSilently();
            if (d.loopType == LoopType::Restart || !(d.cycle.cycle & 1)) resetCompletions(slot);
            dt = left;
            if (dt <= 0 && d.duration > 0) break;
            if (d.duration <= 0 && d.loops < 0) break;  // one empty cycle per frame
        }
    }

    if (d.cycle.finished) {
        if (cold[slot].onComplete) pendingCallbacks.emplace_back(slot, d.id);
        if (d.autoKill) markDead(slot);
    }
    return true;
}

bool Tweens::Impl::startup(uint32_t slot) {
    TweenData& d = slots[slot];
    d.started = true;
    if (d.kind == TweenKind::Sequence) return true;
    const GameObject& t = d.target;
    if (!t.valid()) return false;
    switch (d.kind) {
    case TweenKind::MoveLocal:
    case TweenKind::MoveLocalX:
    case TweenKind::MoveLocalY:
    case TweenKind::Shake: d.from = t.localPosition(); break;
    case TweenKind::Move: d.from = t.position(); break;
    case TweenKind::Scale: d.from = t.localScale(); break;
    case TweenKind::Rotate:
        d.from.x = t.localRotation();
        d.end.x = d.from.x + shortestTurn(d.toX - d.from.x);
        break;
    case TweenKind::FadeSprite:
        d.from.x = t.sprite() ? t.sprite()->color.a : d.toX;
        break;
    case TweenKind::FadeImage:
        d.from.x = t.image() ? t.image()->color.a : t.text() ? t.text()->color.a : d.toX;
        break;
    case TweenKind::Sequence: break;
    }
    return true;
}

// Like the other per-frame systems, tweens write the object's data directly: one lookup
// per tween and frame, which also tells whether the object still exists.
[[gnu::always_inline]] inline bool Tweens::Impl::seekSingle(TweenData& d, float time) {
    GameObject& t = d.target;  // seeking never adds tweens, so the record stays put
    ObjectData* od = t.scene() ? t.scene()->data(t.id()) : nullptr;
    if (!od) return false;
    const float f = d.duration > 0 ? std::clamp(time / d.duration, 0.0f, 1.0f) : 1.0f;
    // The default ease and a local move are most tweens: each skips its switch.
    const float e = d.ease == kDefaultEase ? easeAt(kDefaultEase, f) : easeAt(d.ease, f);
    if (d.kind == TweenKind::MoveLocal) {
        od->transformDirty = true;
        touched = t.scene();
        od->localPosition = lerp(d.from, d.end, e);
        return true;
    }
    if (d.kind != TweenKind::FadeSprite && d.kind != TweenKind::FadeImage) {
        od->transformDirty = true;
        touched = t.scene();  // told once, after the pass
    }
    switch (d.kind) {
    case TweenKind::MoveLocal: od->localPosition = lerp(d.from, d.end, e); break;
    case TweenKind::MoveLocalX: od->localPosition.x = lerp(d.from.x, d.end.x, e); break;
    case TweenKind::MoveLocalY: od->localPosition.y = lerp(d.from.y, d.end.y, e); break;
    case TweenKind::Move: t.setPosition(lerp(d.from, d.end, e)); break;
    case TweenKind::Scale: od->localScale = lerp(d.from, d.end, e); break;
    case TweenKind::Rotate:
        // The turn runs to an angle equal to the target; the end is the target as given.
        od->localRotation = e == 1.0f ? d.toX : lerp(d.from.x, d.end.x, e);
        break;
    case TweenKind::FadeSprite:
        if (od->sprite) od->sprite->color.a = lerp(d.from.x, d.end.x, e);
        break;
    case TweenKind::FadeImage:
        if (od->image) od->image->color.a = lerp(d.from.x, d.end.x, e);
        else if (od->text) od->text->color.a = lerp(d.from.x, d.end.x, e);
        break;
    case TweenKind::Shake: {
        const Vec3 p = d.from + sampleShake(d.extra->shake, std::clamp(time, 0.0f, d.duration), d.ease);
        od->localPosition = d.extra->snapping ? rounded(p) : p;
        break;
    }
    case TweenKind::Sequence: break;
    }
    return true;
}

bool Tweens::Impl::seek(uint32_t slot, float time) {
    TweenData& d = slots[slot];
    if (d.kind == TweenKind::Sequence) {
        if (d.ease != Ease::Linear && d.duration > 0) time = d.duration * easeAt(d.ease, time / d.duration);
        return seekSequence(slot, time);
    }
    return seekSingle(d, time);
}

// Going forward, nested tweens are applied in timeline order (a later one wins) and start
// (capture their start values) when the sequence first reaches them; going back, they are
// applied in reverse order, so the earliest sets what it started from.
bool Tweens::Impl::seekSequence(uint32_t slot, float time) {
    TweenExtra& x = *slots[slot].extra;
    const bool forward = time >= x.seekTime;
    x.seekTime = time;
    const size_t n = x.children.size();
    for (size_t j = 0; j < n; ++j) {
        const NestedTween c = x.children[forward ? j : n - 1 - j];
        if (forward) {
            if (time < c.start) continue;
            if (!slots[c.slot].started && !startup(c.slot)) return false;
        } else if (!slots[c.slot].started) {
            continue;
        }
        const float local = std::clamp(time - c.start, 0.0f, c.duration);
        if (local != cold[c.slot].lastSeek) {
            if (!seek(c.slot, local)) return false;
            cold[c.slot].lastSeek = local;
        }
        TweenCold& k = cold[c.slot];
        if (forward && local >= c.duration && !k.completeFired) {
            k.completeFired = true;
            if (k.onComplete) pendingCallbacks.emplace_back(c.slot, slots[c.slot].id);
        } else if (!forward && local < c.duration) {
            k.completeFired = false;
        }
    }
    return true;
}

void Tweens::Impl::resetCompletions(uint32_t slot) {
    TweenData& d = slots[slot];
    if (!d.extra) return;
    for (const NestedTween& c : d.extra->children) {
        cold[c.slot].completeFired = false;
        resetCompletions(c.slot);
    }
}

// Runs the queued completion callbacks. The callback is moved out while it runs (it may
// create tweens, which can move the slots) and put back if its tween is still there.
void Tweens::Impl::runCallbacks() {
    if (flushing) return;  // the running loop below picks up what callbacks queue
    flushing = true;
    for (size_t i = 0; i < pendingCallbacks.size(); ++i) {
        const auto [slot, id] = pendingCallbacks[i];
        if (slot >= slots.size() || slots[slot].id != id || !cold[slot].onComplete) continue;
        std::function<void()> fn = std::move(cold[slot].onComplete);
        cold[slot].onComplete = nullptr;
        fn();
        if (slot < slots.size() && slots[slot].id == id && !cold[slot].onComplete)
            cold[slot].onComplete = std::move(fn);
    }
    pendingCallbacks.clear();
    flushing = false;
}

}  // namespace eng
