// Penner's easing equations on the unit interval (start 0, change 1, duration 1), inline:
// the tweens' every-frame step evaluates one per tween and frame. evaluateEase (tween.h) is
// the same function out of line.
#pragma once

#include <cmath>

#include "platform/tween.h"

namespace eng {
namespace ease_detail {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kBackOvershoot = 1.70158f;
inline constexpr float kElasticPeriod = 0.3f;
inline constexpr float kElasticInOutPeriod = 0.45f;  // 0.3 x 1.5

inline float outBounce(float t) {
    constexpr float k = 7.5625f;
    if (t < 1 / 2.75f) return k * t * t;
    if (t < 2 / 2.75f) { t -= 1.5f / 2.75f; return k * t * t + 0.75f; }
    if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return k * t * t + 0.9375f; }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

// With amplitude 1 the phase shift is a quarter period.
inline float elasticWave(float t, float period) {
    const float s = period / 4;
    return std::sin((t - s) * (2 * kPi) / period);
}

}  // namespace ease_detail

[[gnu::always_inline]] inline float easeAt(Ease ease, float t) {
    using namespace ease_detail;
    switch (ease) {
    case Ease::Linear: return t;

    case Ease::InSine: return 1 - std::cos(t * (kPi / 2));
    case Ease::OutSine: return std::sin(t * (kPi / 2));
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1);

    case Ease::InQuad: return t * t;
    case Ease::Unset:
    case Ease::OutQuad: return -t * (t - 2);
    case Ease::InOutQuad:
        t *= 2;
        if (t < 1) return 0.5f * t * t;
        t -= 1;
        return -0.5f * (t * (t - 2) - 1);

    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: t -= 1; return t * t * t + 1;
    case Ease::InOutCubic:
        t *= 2;
        if (t < 1) return 0.5f * t * t * t;
        t -= 2;
        return 0.5f * (t * t * t + 2);

    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: t -= 1; return -(t * t * t * t - 1);
    case Ease::InOutQuart:
        t *= 2;
        if (t < 1) return 0.5f * t * t * t * t;
        t -= 2;
        return -0.5f * (t * t * t * t - 2);

    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: t -= 1; return t * t * t * t * t + 1;
    case Ease::InOutQuint:
        t *= 2;
        if (t < 1) return 0.5f * t * t * t * t * t;
        t -= 2;
        return 0.5f * (t * t * t * t * t + 2);

    case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
        if (t == 0) return 0;
        if (t == 1) return 1;
        t *= 2;
        if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
        return 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));

    case Ease::InCirc: return -(std::sqrt(1 - t * t) - 1);
    case Ease::OutCirc: t -= 1; return std::sqrt(1 - t * t);
    case Ease::InOutCirc:
        t *= 2;
        if (t < 1) return -0.5f * (std::sqrt(1 - t * t) - 1);
        t -= 2;
        return 0.5f * (std::sqrt(1 - t * t) + 1);

    case Ease::InElastic:
        if (t == 0 || t == 1) return t;
        t -= 1;
        return -(std::pow(2.0f, 10 * t) * elasticWave(t, kElasticPeriod));
    case Ease::OutElastic:
        if (t == 0 || t == 1) return t;
        return std::pow(2.0f, -10 * t) * elasticWave(t, kElasticPeriod) + 1;
    case Ease::InOutElastic:
        if (t == 0 || t == 1) return t;
        t = t * 2 - 1;
        if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * elasticWave(t, kElasticInOutPeriod);
        return 0.5f * std::pow(2.0f, -10 * t) * elasticWave(t, kElasticInOutPeriod) + 1;

    case Ease::InBack: return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
    case Ease::OutBack: t -= 1; return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
    case Ease::InOutBack: {
        const float s = kBackOvershoot * 1.525f;
        t *= 2;
        if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
        t -= 2;
        return 0.5f * (t * t * ((s + 1) * t + s) + 2);
    }

    case Ease::InBounce: return 1 - outBounce(1 - t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce:
        if (t < 0.5f) return 0.5f * (1 - outBounce(1 - 2 * t));
        return 0.5f * outBounce(2 * t - 1) + 0.5f;
    }
    return t;
}

}  // namespace eng
