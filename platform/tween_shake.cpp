// The position-shake path: a zig-zag of waypoints around the start that turns about half
// a circle each step, fades out and comes back to the start.
//
// Directions lie in the screen plane; a waypoint sits on the ellipse of the strength's x
// and y (scaled by the fade), so no offset ever exceeds the strength on its axis. The z
// offset stays 0: the game is flat.
#include <algorithm>
#include <cmath>

#include "platform/tween_math.h"

namespace eng {

int shakeSegmentCount(float duration, int vibrato) {
    return std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
}

ShakePath makeShakePath(const ShakeSpec& spec, const std::function<float(float, float)>& range) {
    constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
    const int n = shakeSegmentCount(spec.duration, spec.vibrato);
    ShakePath path;
    path.offsets.resize(n);
    path.ends.resize(n);

    // With fade-out, segment i weighs i + 1: the calmer the shake, the slower it swings.
    float total = 0;
    for (int i = 0; i < n; ++i) total += spec.fadeOut ? static_cast<float>(i + 1) : 1.0f;
    float end = 0;
    for (int i = 0; i < n; ++i) {
        end += spec.duration * (spec.fadeOut ? static_cast<float>(i + 1) : 1.0f) / total;
        path.ends[i] = end;
    }
    path.ends[n - 1] = spec.duration;

    float angle = range(0, 360);
    for (int i = 0; i < n - 1; ++i) {
        if (i > 0) angle = angle - 180 + range(-spec.randomness, spec.randomness);
        const float fade = spec.fadeOut ? static_cast<float>(n - i) / static_cast<float>(n) : 1.0f;
        Vec3 o{std::cos(angle * kDegToRad) * spec.strength.x * fade,
               std::sin(angle * kDegToRad) * spec.strength.y * fade, 0};
        if (spec.snapping) o = {std::round(o.x), std::round(o.y), 0};
        path.offsets[i] = o;
    }
    path.offsets[n - 1] = Vec3{};
    return path;
}

Vec3 sampleShake(const ShakePath& path, float time, Ease ease) {
    if (path.ends.empty()) return {};
    size_t i = 0;
    while (i + 1 < path.ends.size() && time > path.ends[i]) ++i;
    const float begin = i == 0 ? 0.0f : path.ends[i - 1];
    const Vec3 from = i == 0 ? Vec3{} : path.offsets[i - 1];
    const float span = path.ends[i] - begin;
    const float t = span > 0 ? std::clamp((time - begin) / span, 0.0f, 1.0f) : 1.0f;
    return lerp(from, path.offsets[i], evaluateEase(ease, t));
}

}  // namespace eng
