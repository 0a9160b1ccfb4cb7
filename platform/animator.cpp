#include "platform/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/limits.h"

namespace eng {

namespace {

float lerp(float a, float b, float t) { return a + (b - a) * t; }
Vec3 lerp(Vec3 a, Vec3 b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)}; }

// The value of one channel at time t, or nothing when no key sets it.
template <class V, class Get>
std::optional<V> sample(const std::vector<Keyframe>& keys, float t, Get get) {
    const Keyframe* prev = nullptr;  // the last key of the channel at or before t
    for (const Keyframe& k : keys) {
        if (!get(k)) continue;
        if (k.time <= t) {
            prev = &k;
            continue;
        }
        if (!prev) return *get(k);  // before the channel's first key
        return lerp(*get(*prev), *get(k), (t - prev->time) / (k.time - prev->time));
    }
    if (prev) return *get(*prev);
    return std::nullopt;
}

}  // namespace

void applyClip(const AnimationClip& clip, float t, ObjectData& d) {
    const auto& keys = clip.keys;
    if (auto p = sample<Vec3>(keys, t, [](const Keyframe& k) -> const std::optional<Vec3>& { return k.position; })) {
        d.localPosition = *p;
        d.transformDirty = true;
    }
    if (auto s = sample<Vec3>(keys, t, [](const Keyframe& k) -> const std::optional<Vec3>& { return k.scale; })) {
        d.localScale = *s;
        d.transformDirty = true;
    }
    if (auto r = sample<float>(keys, t, [](const Keyframe& k) -> const std::optional<float>& { return k.rotation; })) {
        d.localRotation = *r;
        d.transformDirty = true;
    }
    if (auto a = sample<float>(keys, t, [](const Keyframe& k) -> const std::optional<float>& { return k.alpha; }))
        if (d.sprite) d.sprite->color.a = *a;
}

bool advanceAnimations(const std::vector<ActiveObject>& active, const std::vector<uint32_t>& animated, float dt) {
    bool played = false;
    for (const uint32_t i : animated) {
        const ActiveObject& a = active[i];
        Animation* anim = a.data->animation.get();
        if (!anim || !anim->playing) continue;
        auto it = anim->clips.find(anim->current);
        if (it == anim->clips.end()) {
            anim->playing = false;
            continue;
        }
        const AnimationClip& clip = it->second;
        const float length = clip.length();
        anim->time += dt;
        if (anim->time >= length) {
            if (clip.loop && length > 0) {
                anim->time = std::fmod(anim->time, length);
            } else {
                anim->time = length;
                anim->playing = false;  // stops on its last pose
            }
        }
        applyClip(clip, anim->time, *a.data);
        played = true;
    }
    return played;
}

void advanceParticles(const std::vector<ActiveObject>& active, const std::vector<uint32_t>& withParticles, float dt) {
    for (const uint32_t i : withParticles) {
        const ActiveObject& a = active[i];
        ParticleSystem* ps = a.data->particles.get();
        if (!ps || ps->particles.empty()) continue;
        for (Particle& p : ps->particles) {
            p.age += dt;
            p.position = p.position + p.velocity * dt;
        }
        auto& list = ps->particles;
        list.erase(std::remove_if(list.begin(), list.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                   list.end());
    }
}

void spawnParticles(ParticleSystem& system, Vec2 world, Random& random) {
    // A count set at run time is held to the bounds the loader applies to scene data.
    const int live = static_cast<int>(std::min<size_t>(system.particles.size(), kMaxLiveParticles));
    const int count = std::min({system.burstCount, kMaxParticleBurst, kMaxLiveParticles - live});
    for (int i = 0; i < count; ++i) {
        const float angle = random.range(0.0f, 6.28318530717958647692f);
        const float speed = system.speed * random.range(0.5f, 1.0f);
        system.particles.push_back({world, {std::cos(angle) * speed, std::sin(angle) * speed}, 0, system.lifetime});
    }
}

}  // namespace eng
