// A scene to tween on: an engine over a backend that does nothing, and helpers to run
// the tweens for a while.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine.h"
#include "platform/null_backend.h"

namespace eng::testing {


class TweenTest : public ::testing::Test {
protected:
    NullBackend backend;
    Engine engine{backend};
    Tweens& tweens = engine.tweens();

    GameObject make(Vec3 localPosition = {}) {
        GameObject o = engine.scene().create("obj");
        o.setLocalPosition(localPosition);
        return o;
    }

    // Runs the tweens for `seconds` in frames of `dt` (the last frame takes the rest).
    void run(float seconds, float dt = 1.0f / 64) {  // a binary fraction adds up exactly
        while (seconds > 1e-6f) {
            const float step = std::min(dt, seconds);
            tweens.update(step);
            seconds -= step;
        }
    }
};

inline float mix(float a, float b, float t) { return a + (b - a) * t; }

inline void expectNear(Vec3 actual, Vec3 expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

}  // namespace eng::testing
