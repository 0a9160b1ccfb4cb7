// Tweens and sequences on scene objects.
//
// Semantics the game was written against:
// - default ease OutQuad; Penner's equations, Back overshoot 1.70158;
// - a tween takes its start value when it starts playing (after its delay), not when made;
// - a sequence is a timeline (append at the end, appendInterval extends it, insert at a
//   time, join at the start of the last tween placed by append, insert or join; a nested
//   tween's own delay shifts it later); a sequence's own ease is Linear; nested tweens do
//   not loop on their own, are played only by their sequence and take their start values
//   when the sequence first reaches them; their completion callbacks run each time the
//   sequence passes their end going forward;
// - loops: -1 endless; Restart replays from the start values; Yoyo alternates forward and
//   backward (backward runs the ease backwards: at backward time t the value is the
//   forward value at 1 - t); onComplete runs once, after the last loop (never for endless);
// - auto-kill on by default; with it off a finished tween stays at its end and can be
//   restarted (from its first start values, waiting for its delay again) or killed;
// - kill stops where it is (no completion) unless asked to complete, which plays the rest
//   at once, nested callbacks and completion included; an endless tween just stops;
// - rotation goes the shortest way (change wrapped into -180..180);
// - a shake of position zig-zags about the position at its start with vibrato x duration
//   segments (at least 2), each turning about 180 degrees +- randomness, fading out with
//   slower later segments, and ends where it began; each segment runs with the tween's ease;
// - a tween whose object is destroyed stops silently (no callback);
// - callbacks run after the tween that raised them has been updated, so they may create,
//   kill or restart tweens, their own included; tweens made in a callback start next frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/object.h"
#include "platform/types.h"

namespace eng {

// Unset comes first and means "no ease chosen" (the default, OutQuad), so the numbering
// matches ease values stored as numbers in scene data.
enum class Ease {
    Unset,
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};
constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction for t in 0..1 (Penner's equations). Back overshoots by 1.70158.
// Elastic uses amplitude 1 and period 0.3 (In, Out) or 0.45 (InOut), as Penner's defaults.
float evaluateEase(Ease ease, float t);

enum class LoopType { Restart, Yoyo };

class Tweens;
class Random;
struct TweenData;

// A handle to a tween or sequence; a handle to a finished or killed tween does nothing.
class Tween {
public:
    Tween() = default;
    Tween(Tweens* owner, uint32_t id) : owner_(owner), id_(id) {}  // looks its slot up
    Tween(Tweens* owner, uint32_t id, uint32_t slot) : owner_(owner), id_(id), slot_(slot) {}

    Tween& setEase(Ease ease);
    Tween& setLoops(int loops, LoopType type = LoopType::Restart);  // -1 = endless
    Tween& setAutoKill(bool autoKill);
    Tween& setDelay(float seconds);
    Tween& onComplete(std::function<void()> fn);

    // Sequence building (on a tween made by Tweens::sequence()).
    Tween& append(Tween t);
    Tween& appendInterval(float seconds);
    Tween& insert(float atSeconds, Tween t);
    Tween& join(Tween t);  // at the start time of the last appended tween

    // On a nested tween these do nothing: its sequence owns it.
    void kill(bool complete = false);
    void restart();
    bool isActive() const;   // exists (not killed, not auto-killed)
    bool isPlaying() const;  // active and not finished
    uint32_t id() const { return id_; }  // unique per tween; 0 for an empty handle

private:
    TweenData* data() const;
    Tweens* owner_ = nullptr;
    uint32_t id_ = 0;
    mutable uint32_t slot_ = UINT32_MAX;
};

class Tweens {
public:
    explicit Tweens(Random& random);
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    Tween moveLocal(GameObject target, Vec3 to, float duration);
    Tween moveLocalX(GameObject target, float to, float duration);
    Tween moveLocalY(GameObject target, float to, float duration);
    Tween move(GameObject target, Vec3 worldTo, float duration);
    Tween scale(GameObject target, Vec3 to, float duration);
    Tween rotate(GameObject target, float toDegrees, float duration);  // shortest way
    Tween fadeSprite(GameObject target, float toAlpha, float duration);  // sprite renderer alpha
    Tween fadeImage(GameObject target, float toAlpha, float duration);   // UI image or text alpha
    Tween shakePosition(GameObject target, float duration, Vec3 strength, int vibrato = 10,
                        float randomness = 90, bool snapping = false, bool fadeOut = true);
    Tween sequence();

    // Kills every top-level tween on `target` (sequences are killed through their own
    // handles) and returns how many.
    int killAll(GameObject target, bool complete = false);
    void killEverything();

    // Advances every running tween; completion callbacks run inside.
    void update(float dt);
    size_t activeCount() const;  // live top-level tweens and sequences

    // Internal, for Tween handles.
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
