// The scene-free timeline arithmetic: shortest turns, loop cycles and sequence placement.
#include <gtest/gtest.h>

#include "platform/tween_math.h"

namespace {

using eng::CycleState;
using eng::LoopType;

// Checks the pure arithmetic behind tweens, with plain numbers and no engine. Angle changes are
// wrapped to the shortest turn, elapsed time is turned into a loop cycle and a time within it, and
// tweens are placed on a sequence's timeline. The cycle functions update a CycleState in place,
// and TimelineLayout remembers its length and the last placed start, so in those tests the order
// of calls matters.
TEST(ShortestTurn, WrapsTheChangeIntoHalfATurn) {
    struct Case { float from, to, turn; };
    // A change of 270 becomes -90 and 540 becomes 180. Exactly half a turn keeps its sign, so 180
    // and -180 stay different.
    const Case cases[] = {
        {0, 360, 0}, {0, 270, -90}, {350, 10, 20}, {10, 350, -20},
        {0, 180, 180}, {0, -180, -180}, {0, 720, 0}, {0, 540, 180}, {90, -270, 0}, {-170, 170, -20},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(eng::shortestTurn(c.to - c.from), c.turn, 1e-4f) << c.from << " -> " << c.to;
}

TEST(AdvanceCycles, CountsCyclesAndStopsAtTheLast) {
    struct Case {
        const char* what;
        CycleState start;
        float dt;
        int loops;
        CycleState expected;
    };
    const float d = 0.5f;
    // With 0.5 s cycles, 1.25 s from the start crosses two boundaries and leaves 0.25 s in cycle
    // 2. A finished state stays on its last cycle with the local time at 0.5 instead of wrapping
    // to 0.
    const Case cases[] = {
        {"inside the first cycle", {0, 0}, 0.25f, 1, {0, 0.25f, false}},
        {"exactly at the end of a single cycle", {0, 0}, 0.5f, 1, {0, 0.5f, true}},
        {"past the end of a single cycle", {0, 0.25f}, 2.0f, 1, {0, 0.5f, true}},
        {"into the second of three", {0, 0.25f}, 0.5f, 3, {1, 0.25f, false}},
        {"over two boundaries at once", {0, 0}, 1.25f, 3, {2, 0.25f, false}},
        {"exactly at the end of the last", {1, 0.25f}, 0.75f, 2, {1, 0.5f, true}},
        {"endless keeps going", {6, 0.25f}, 1.0f, -1, {8, 0.25f, false}},
    };
    for (const Case& c : cases) {
        CycleState s = c.start;
        eng::advanceCycles(s, c.dt, d, c.loops);
        EXPECT_EQ(s.cycle, c.expected.cycle) << c.what;
        EXPECT_NEAR(s.local, c.expected.local, 1e-6f) << c.what;
        EXPECT_EQ(s.finished, c.expected.finished) << c.what;
    }
}

TEST(AdvanceCycles, ZeroDurationFinishesAFiniteTweenAtOnce) {
    CycleState s;
    eng::advanceCycles(s, 0.0f, 0.0f, 3);
    EXPECT_TRUE(s.finished);
    // Cycles count from 0, so the last of three is 2.
    EXPECT_EQ(s.cycle, 2);
    CycleState endless;
    // Cycles without length could be crossed forever. The call has to return, with the state still
    // unfinished.
    eng::advanceCycles(endless, 1.0f, 0.0f, -1);
    EXPECT_FALSE(endless.finished);
}

TEST(AdvanceWithinCycle, StopsAtEachCycleEndAndHandsBackTheRest) {
    CycleState s;
    bool crossed = false;
    EXPECT_EQ(eng::advanceWithinCycle(s, 0.3f, 1.0f, 2, crossed), 0.0f);
    EXPECT_FALSE(crossed);
    // From 0.3 s only 0.7 s fit before the boundary, so 0.3 s come back unused and the state waits
    // at the start of cycle 1.
    EXPECT_NEAR(eng::advanceWithinCycle(s, 1.0f, 1.0f, 2, crossed), 0.3f, 1e-6f);
    EXPECT_TRUE(crossed);
    EXPECT_EQ(s.cycle, 1);
    EXPECT_EQ(s.local, 0.0f);
    // The last cycle takes 1 s of the 5. The other 4 s are dropped, not handed back, as there is
    // no cycle left to use them.
    EXPECT_EQ(eng::advanceWithinCycle(s, 5.0f, 1.0f, 2, crossed), 0.0f);
    EXPECT_TRUE(crossed);
    EXPECT_TRUE(s.finished);
    EXPECT_EQ(s.local, 1.0f);
}

TEST(CycleTime, YoyoRunsOddCyclesBackwards) {
    struct Case { int cycle; LoopType type; float expected; };
    const Case cases[] = {
        {0, LoopType::Yoyo, 0.25f}, {1, LoopType::Yoyo, 0.75f}, {2, LoopType::Yoyo, 0.25f},
        {1, LoopType::Restart, 0.25f}, {3, LoopType::Restart, 0.25f},
    };
    // In a yoyo, cycle 1 runs backwards: 0.25 s into a 1 s cycle reads as 0.75.
    for (const Case& c : cases)
        EXPECT_EQ(eng::cycleTime({c.cycle, 0.25f}, 1.0f, c.type), c.expected) << c.cycle;
}

TEST(TimelineLayout, PlacesTweensOnTheTimeline) {
    eng::TimelineLayout t;
    EXPECT_EQ(t.append(0.5f), 0.0f);
    EXPECT_EQ(t.append(0.25f), 0.5f);
    t.appendInterval(1.0f);
    EXPECT_EQ(t.duration(), 1.75f);
    EXPECT_EQ(t.append(0.5f), 1.75f);
    EXPECT_EQ(t.join(1.0f), 1.75f);      // with the last appended; it ends later
    EXPECT_EQ(t.duration(), 2.75f);
    EXPECT_EQ(t.insert(0.25f, 0.5f), 0.25f);  // inside: the length stays
    EXPECT_EQ(t.duration(), 2.75f);
    EXPECT_EQ(t.join(0.25f), 0.25f);     // joins the inserted one
    // Inserting past the end leaves a gap from 2.75 to 4 and stretches the length to 4 + 1 = 5.
    EXPECT_EQ(t.insert(4.0f, 1.0f), 4.0f);
    EXPECT_EQ(t.duration(), 5.0f);
}

TEST(TimelineLayout, ADelayShiftsTheTweenLater) {
    eng::TimelineLayout t;
    EXPECT_EQ(t.append(1.0f, 0.5f), 0.5f);
    EXPECT_EQ(t.duration(), 1.5f);
    EXPECT_EQ(t.insert(0.0f, 1.0f, 0.25f), 0.25f);
    // Joining counts from the inserted tween's start after its delay: 0.25 plus its own delay of
    // 0.25 is 0.5.
    EXPECT_EQ(t.join(0.5f, 0.25f), 0.5f);
}

}  // namespace
