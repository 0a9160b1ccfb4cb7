// The position shake played on an object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/tween/tween_fixture.h"

namespace eng::testing {
namespace {

// Plays position shakes on objects through the tween manager and checks where the objects are
// frame by frame. A test makes an object, starts a shake on it and steps time with trace, which
// notes the local position after each update. The seed test builds engines of its own instead, as
// the seed is given when an engine is made.
class ShakeTween : public TweenTest {
protected:
    // Local positions of `o` sampled every frame over `seconds`.
    std::vector<Vec3> trace(GameObject o, float seconds) {
        std::vector<Vec3> out;
        // Steps of 1/64 add up exactly, and the small margin prevents an extra frame: 0.5 s gives
        // 32 samples, the last taken at the very end.
        for (float t = 0; t < seconds - 1e-6f; t += 1.0f / 64) {
            tweens.update(1.0f / 64);
            out.push_back(o.localPosition());
        }
        return out;
    }
};

TEST_F(ShakeTween, EndsExactlyWhereItStarted) {
    GameObject o = make({1.5f, -2.25f, 3});
    Tween t = tweens.shakePosition(o, 0.5f, {0.1f, 0.1f, 0});
    const std::vector<Vec3> path = trace(o, 0.5f);
    // Rules out a shake that never moves, which would also end where it started.
    EXPECT_TRUE(std::any_of(path.begin(), path.end(), [](Vec3 p) { return p.x != 1.5f || p.y != -2.25f; }));
    EXPECT_EQ(o.localPosition(), (Vec3{1.5f, -2.25f, 3}));
    EXPECT_FALSE(t.isActive());
}

TEST_F(ShakeTween, StaysWithinTheStrengthAroundTheStart) {
    const Vec3 start{2, 1, 0}, strength{0.3f, 0.1f, 0};
    GameObject o = make(start);
    tweens.shakePosition(o, 1, strength, 10, 90, false, false);
    for (const Vec3& p : trace(o, 1)) {
        EXPECT_LE(std::fabs(p.x - start.x), strength.x + 1e-5f);
        EXPECT_LE(std::fabs(p.y - start.y), strength.y + 1e-5f);
        EXPECT_EQ(p.z, start.z);
    }
}

TEST_F(ShakeTween, TheSameSeedShakesTheSameWay) {
    auto shakeWithSeed = [](uint64_t seed) {
        NullBackend backend;
        // A new engine per call starts the random numbers from the seed, so the two runs with seed
        // 9 can't influence each other.
        Engine engine(backend, EngineOptions{seed});
        GameObject o = engine.scene().create("o");
        engine.tweens().shakePosition(o, 0.5f, {0.1f, 0.1f, 0});
        std::vector<Vec3> out;
        for (int i = 0; i < 16; ++i) {
            engine.tweens().update(1.0f / 32);
            out.push_back(o.localPosition());
        }
        return out;
    };
    const std::vector<Vec3> a = shakeWithSeed(9), b = shakeWithSeed(9), c = shakeWithSeed(10);
    EXPECT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << i;
    EXPECT_NE(a.front(), c.front());
}

TEST_F(ShakeTween, FadeOutCalmsTheEndOfTheShake) {
    GameObject o = make();
    tweens.shakePosition(o, 1, {1, 1, 0}, 10, 90, false, true);
    const std::vector<Vec3> path = trace(o, 1);
    auto swing = [&](size_t from, size_t to) {
        float m = 0;
        for (size_t i = from; i < to; ++i) m = std::max(m, std::hypot(path[i].x, path[i].y));
        return m;
    };
    // One second gives 64 samples, so a third is 21 and the last range runs from 42 to 63.
    const size_t third = path.size() / 3;
    EXPECT_GT(swing(0, third), 0.8f);
    EXPECT_LT(swing(2 * third, path.size()), 0.5f * swing(0, third));
}

TEST_F(ShakeTween, SnappingKeepsThePositionOnWholeNumbers) {
    GameObject o = make({4, 7, 0});
    // The start is whole too, so start plus a snapped offset stays whole, including on frames
    // between waypoints.
    tweens.shakePosition(o, 1, {3, 3, 0}, 10, 90, true);
    bool moved = false;
    for (const Vec3& p : trace(o, 1)) {
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
        moved = moved || p.x != 4 || p.y != 7;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(o.localPosition(), (Vec3{4, 7, 0}));
}

TEST_F(ShakeTween, ShakesAroundThePositionWhenItStarts) {
    GameObject o = make({0, 0, 0});
    tweens.shakePosition(o, 0.5f, {0.1f, 0.1f, 0}).setDelay(0.25f);
    // Stops halfway through the delay, so the move below comes before the shake takes its start
    // position.
    run(0.125f);
    o.setLocalPosition({10, 10, 0});
    // 0.625 s is the remaining 0.125 s of delay plus the 0.5 s shake.
    for (const Vec3& p : trace(o, 0.625f)) {
        EXPECT_NEAR(p.x, 10, 0.1f + 1e-5f);
        EXPECT_NEAR(p.y, 10, 0.1f + 1e-5f);
    }
    EXPECT_EQ(o.localPosition(), (Vec3{10, 10, 0}));
}

}  // namespace
}  // namespace eng::testing
