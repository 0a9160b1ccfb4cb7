// The shake's waypoints: how many, where, how long, and that it comes back to the start.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/tween_math.h"

namespace {

using eng::ShakePath;
using eng::ShakeSpec;
using eng::Vec3;

// Builds shake paths from seeded random numbers and checks their waypoints without an engine or
// scene. Each test passes a spec and a seed to makePath and reads two parallel arrays from the
// result: the offsets from the start, and the times at which the segments end. Some tests also
// call sampleShake to look between the waypoints. The generator is made anew for each path, so
// equal specs and seeds give equal paths and no test depends on another.
ShakePath makePath(const ShakeSpec& spec, unsigned seed) {
    std::mt19937 gen(seed);
    // The generator is captured by reference so that successive draws move it on. The distribution
    // is built per draw because lo and hi come with each call.
    return eng::makeShakePath(spec, [&gen](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(gen);
    });
}

// Leaves z out, which is enough here because the specs in these tests have no strength on z.
float length(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

TEST(ShakePath, SegmentCountIsVibratoTimesDurationAndAtLeastTwo) {
    struct Case { float duration; int vibrato; int segments; };
    // 0.1 x 10 is 1 and 0.5 x 1 is 0.5, so both are raised to the minimum of two segments, as is a
    // duration of zero.
    const Case cases[] = {{0.5f, 10, 5}, {1.0f, 10, 10}, {2.0f, 3, 6}, {0.1f, 10, 2}, {0.5f, 1, 2}, {0.0f, 10, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(eng::shakeSegmentCount(c.duration, c.vibrato), c.segments) << c.duration << " x " << c.vibrato;
        const ShakePath p = makePath({c.duration, {1, 1, 0}, c.vibrato}, 1);
        EXPECT_EQ(p.offsets.size(), static_cast<size_t>(c.segments));
        EXPECT_EQ(p.ends.size(), static_cast<size_t>(c.segments));
    }
}

TEST(ShakePath, EndsAtTheStartAndTheLastSegmentEndsWithTheShake) {
    for (bool fadeOut : {false, true}) {
        const ShakePath p = makePath({0.8f, {0.5f, 0.3f, 0}, 10, 90, false, fadeOut}, 7);
        EXPECT_EQ(p.offsets.back(), (Vec3{}));
        // Compared exactly: the last end has to be the duration itself, not a sum of spans that
        // rounding could leave slightly off.
        EXPECT_EQ(p.ends.back(), 0.8f);
        EXPECT_EQ(eng::sampleShake(p, 0.8f, eng::Ease::OutQuad), (Vec3{}));
        EXPECT_EQ(eng::sampleShake(p, 0.0f, eng::Ease::OutQuad), (Vec3{}));
    }
}

TEST(ShakePath, SameSeedSamePathOtherSeedOtherPath) {
    const ShakeSpec spec{0.5f, {0.1f, 0.1f, 0}};
    const ShakePath a = makePath(spec, 42), b = makePath(spec, 42), c = makePath(spec, 43);
    EXPECT_EQ(a.offsets.size(), b.offsets.size());
    for (size_t i = 0; i < a.offsets.size(); ++i) EXPECT_EQ(a.offsets[i], b.offsets[i]) << i;
    EXPECT_NE(a.offsets.front(), c.offsets.front());
}

TEST(ShakePath, StaysWithinTheStrengthOnEachAxis) {
    const Vec3 strength{0.4f, 0.1f, 0};
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const ShakePath p = makePath({1.0f, strength, 10, 90, false, false}, seed);
        for (const Vec3& o : p.offsets) {
            EXPECT_LE(std::fabs(o.x), strength.x + 1e-6f);
            EXPECT_LE(std::fabs(o.y), strength.y + 1e-6f);
            EXPECT_EQ(o.z, 0.0f);
        }
        // Between waypoints too (OutBack would overshoot; the default ease does not).
        for (float t = 0; t <= 1.0f; t += 0.01f) {
            const Vec3 o = eng::sampleShake(p, t, eng::Ease::OutQuad);
            EXPECT_LE(std::fabs(o.x), strength.x + 1e-6f);
            EXPECT_LE(std::fabs(o.y), strength.y + 1e-6f);
        }
    }
}

TEST(ShakePath, FadeOutShrinksTheSwingsAndLengthensTheSegments) {
    const ShakePath p = makePath({1.0f, {1, 1, 0}, 10, 90, false, true}, 5);
    // The bound leaves out the last waypoint, which is the return to the start and has length
    // zero.
    for (size_t i = 1; i + 1 < p.offsets.size(); ++i)
        EXPECT_LT(length(p.offsets[i]), length(p.offsets[i - 1])) << i;
    float previous = 0, previousSpan = 0;
    for (size_t i = 0; i < p.ends.size(); ++i) {
        const float span = p.ends[i] - previous;
        EXPECT_GT(span, previousSpan) << i;
        previous = p.ends[i];
        previousSpan = span;
    }
}

TEST(ShakePath, WithoutFadeOutSwingsKeepTheStrengthAndSegmentsAreEqual) {
    const ShakePath p = makePath({1.0f, {1, 1, 0}, 10, 90, false, false}, 5);
    // With strength 1 on both axes a swing is 1 long, not the square root of 2, so the strength
    // acts as a radius.
    for (size_t i = 0; i + 1 < p.offsets.size(); ++i) EXPECT_NEAR(length(p.offsets[i]), 1.0f, 1e-5f) << i;
    for (size_t i = 0; i < p.ends.size(); ++i) EXPECT_NEAR(p.ends[i], 0.1f * static_cast<float>(i + 1), 1e-5f) << i;
}

// With no randomness every swing points exactly the other way; with randomness r the
// turn from one swing to the next stays within 180 +- r degrees.
TEST(ShakePath, EachSwingTurnsAboutHalfACircle) {
    for (float randomness : {0.0f, 30.0f, 90.0f}) {
        const ShakePath p = makePath({2.0f, {1, 1, 0}, 10, randomness, false, false}, 11);
        // The last waypoint is skipped because its zero length would make the division below 0 /
        // 0.
        for (size_t i = 1; i + 1 < p.offsets.size(); ++i) {
            const Vec3 a = p.offsets[i - 1], b = p.offsets[i];
            const float cosTurn = (a.x * b.x + a.y * b.y) / (length(a) * length(b));
            // Rounding can push the cosine just past 1 or -1, where acos gives NaN, hence the
            // clamp.
            const float turn = std::acos(std::clamp(cosTurn, -1.0f, 1.0f)) * 180 / 3.14159265f;
            // acos answers within 0 to 180, so with randomness 30 a turn of 210 reads as 150. One
            // lower bound therefore covers both sides.
            EXPECT_GE(turn, 180 - randomness - 0.1f) << randomness << " at " << i;
        }
    }
}

TEST(ShakePath, SnappingGivesWholeNumbers) {
    const ShakePath p = makePath({1.0f, {3, 2, 0}, 10, 90, true, true}, 3);
    bool moved = false;
    for (const Vec3& o : p.offsets) {
        EXPECT_EQ(o.x, std::round(o.x));
        EXPECT_EQ(o.y, std::round(o.y));
        moved = moved || o.x != 0 || o.y != 0;
    }
    // A path of zeros would pass the whole-number checks, so at least one offset must differ from
    // zero.
    EXPECT_TRUE(moved);
}

}  // namespace
