// Internal state of Tweens, shared by tween.cpp (building and handles) and
// tween_update.cpp (playing). Tweens live in a flat slot array; the running list holds
// the slots of top-level tweens in creation order (later tweens write last).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween.h"
#include "platform/tween_math.h"

namespace eng {

enum class TweenKind : uint8_t {
    MoveLocal, MoveLocalX, MoveLocalY, Move, Scale, Rotate, FadeSprite, FadeImage, Shake, Sequence
};

constexpr uint32_t kNoSlot = UINT32_MAX;

// A tween placed on a sequence's timeline.
struct NestedTween {
    uint32_t slot = kNoSlot;
    float start = 0;
    float duration = 0;
};

// What only shakes and sequences need, kept out of the hot per-tween data.
struct TweenExtra {
    ShakePath shake;
    bool snapping = false;              // shakes round the position to whole units
    std::vector<NestedTween> children;  // sorted by start; equal starts keep insertion order
    TimelineLayout layout;
    float seekTime = 0;  // the sequence time last applied to the children
};

// Fields read every frame come first, so a running tween touches few cache lines; what is
// read only now and then is kept apart (TweenCold), so the record stays small (96 bytes on
// a 64-bit machine) and a pass over thousands of tweens streams little memory.
struct TweenData {
    uint32_t id = 0;  // 0: free slot
    TweenKind kind = TweenKind::MoveLocal;
    bool dead = false;
    bool started = false;       // start values captured
    bool autoKill = true;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    float delayLeft = 0;
    float duration = 0;
    CycleState cycle;
    uint32_t parent = kNoSlot;  // the owning sequence, if nested
    float toX = 0;              // a turn's or fade's target as asked; `end` is where it really goes
    GameObject target;
    Vec3 from, end;             // single-value tweens use x
    std::unique_ptr<TweenExtra> extra;
};

// The rest of a tween, by slot beside its record: read when it restarts, is nested or
// completes.
struct TweenCold {
    float delay = 0;
    float lastSeek = -1;        // nested: local time last applied (-1: never)
    bool completeFired = false; // nested: its completion ran since the sequence last went back
    std::function<void()> onComplete;
};

struct Tweens::Impl {
    explicit Impl(Random& r) : random(r) {}

    Random& random;
    std::vector<TweenData> slots;
    std::vector<TweenCold> cold;  // by slot, as many as slots
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> running;
    // Completion callbacks waiting to run, as (slot, id): they run after the tween that
    // raised them has been fully updated, so callbacks may create or kill tweens freely.
    std::vector<std::pair<uint32_t, uint32_t>> pendingCallbacks;
    uint32_t nextId = 1;
    size_t alive = 0;           // live top-level tweens
    bool needsCompaction = false;
    bool updating = false;
    bool flushing = false;
    // The scene whose objects this pass moved: told once, at the end of the pass (and before
    // callbacks), so that it works out world transforms again.
    Scene* touched = nullptr;
    void tellMoved();

    // Building and lookup (tween.cpp).
    uint32_t create(TweenKind kind, GameObject target, Vec3 to, float duration);
    TweenData* find(uint32_t slot, uint32_t id);
    void markDead(uint32_t slot);
    void kill(uint32_t slot, bool complete);
    void restart(uint32_t slot);
    void compact();
    void release(uint32_t slot);

    // Playing (tween_update.cpp).
    void update(float dt);
    // Advances a top-level tween; false when its target has gone (it is then dead).
    bool advance(uint32_t slot, float dt);
    bool startup(uint32_t slot);
    bool stepPlain(uint32_t slot, float dt);  // false: not a plain step, advance() it
    bool seek(uint32_t slot, float time);
    bool seekSingle(TweenData& d, float time);  // any kind but a sequence
    bool seekSequence(uint32_t slot, float time);
    void resetCompletions(uint32_t slot);
    void runCallbacks();
};

}  // namespace eng
