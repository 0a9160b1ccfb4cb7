// Delayed calls of operations by name.
#include "tests/engine/engine_support.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Schedule : public EngineTest {
protected:
    eng::GameObject obj;
    Probe* p = nullptr;
    Probe* q = nullptr;

    void SetUp() override {
        obj = scene.create("obj");
        p = probe(obj, "p");
        q = probe(obj, "q");
        scene.start();
        engine.step(0.1f);
        // Only the operations matter here; updates would crowd the journal.
        p->setEnabled(false);
        q->setEnabled(false);
        take();
    }
};

TEST_F(Schedule, DueCallsRunByDueTimeThenSchedulingOrder) {
    p->invoke("tick", 0.3f);
    q->invoke("tock", 0.1f);
    p->invoke("tock", 0.1f);
    q->invoke("tick", 0.2f);
    engine.step(0.5f);
    EXPECT_THAT(take(), ElementsAre("q:tock", "p:tock", "q:tick", "p:tick"));
}

TEST_F(Schedule, CallRunsInTheFirstFrameAtOrAfterItsDueTime) {
    p->invoke("tick", 0.3f);
    steps(2, 0.1f);
    EXPECT_THAT(take(), IsEmpty());
    engine.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("p:tick")) << "0.1 + 0.1 + 0.1 reaches 0.3 despite float rounding";
    steps(3);
    EXPECT_THAT(take(), IsEmpty()) << "a single call runs once";
}

TEST_F(Schedule, ZeroDelayRunsInTheNextFrame) {
    eng::GameObject other = scene.create("other");
    Probe* r = probe(other, "r");
    take();
    r->hook = [&](Probe& self, const std::string& ev) {
        if (ev == "update") {
            self.invoke("tick", 0);
            self.setEnabled(false);
        }
    };
    engine.step(0.1f);  // r starts and updates once, scheduling tick
    EXPECT_THAT(take(), ElementsAre("r:start", "r:update", "r:disable"));
    engine.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("r:tick"));
}

TEST_F(Schedule, CallScheduledByARunningCallWaitsForALaterFrame) {
    p->hook = [&](Probe& self, const std::string& ev) {
        if (ev == "tick") self.invoke("tock", 0);
    };
    p->invoke("tick", 0);
    engine.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("p:tick"));
    engine.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("p:tock"));
}

TEST_F(Schedule, RepeatingCallKeepsItsPeriod) {
    std::vector<uint64_t> frames;
    p->hook = [&](Probe&, const std::string& ev) {
        if (ev == "tick") frames.push_back(engine.frameCount());
    };
    const uint64_t start = engine.frameCount();
    p->invokeRepeating("tick", 0.1f, 0.25f);
    steps(18, 0.05f);
    // Due at 0.1, 0.35, 0.6 and 0.85 s after scheduling: frames 2, 7, 12 and 17 at 0.05 s.
    ASSERT_EQ(frames.size(), 4u);
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i] - start, 2 + 5 * i) << "call " << i;
}

TEST_F(Schedule, CallsRunWhileTheObjectIsHidden) {
    p->invoke("tick", 0.1f);
    obj.setActive(false);
    take();
    engine.step(0.2f);
    EXPECT_THAT(take(), ElementsAre("p:tick"));
}

TEST_F(Schedule, CallsAreDroppedWhenTheComponentIsDestroyed) {
    p->invoke("tick", 0.2f);
    q->invokeRepeating("tock", 0.1f, 0.1f);
    EXPECT_EQ(engine.pendingCalls(), 2u);
    scene.destroy(obj);
    engine.step(0.05f);
    EXPECT_FALSE(obj.valid());
    EXPECT_EQ(engine.pendingCalls(), 0u);
    take();
    steps(5);
    EXPECT_THAT(take(), IsEmpty());
}

TEST_F(Schedule, DestroyRequestedInTheFrameStopsCallsDueInIt) {
    p->invoke("tick", 0.1f);
    q->hook = [&](Probe&, const std::string& ev) {
        if (ev == "update") scene.destroy(obj);
    };
    q->setEnabled(true);
    engine.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("q:enable", "q:update", "q:disable", "p:destroy", "q:destroy"))
        << "no tick; p was disabled, so only q hears onDisable";
}

TEST_F(Schedule, UnknownOperationLogsOneLineAndSchedulesNothing) {
    const size_t lines = engine.log().lines().size();
    p->invoke("no_such_fun", 0.1f);
    EXPECT_EQ(engine.log().lines().size(), lines + 1);
    EXPECT_TRUE(engine.log().contains("no_such_fun"));
    EXPECT_EQ(engine.pendingCalls(), 0u);
    engine.step(0.2f);
    EXPECT_THAT(take(), IsEmpty());
}

TEST_F(Schedule, EngineScheduleMatchesInvoke) {
    engine.schedule(*p, "tick", 0.1f);
    engine.schedule(*q, "tock", 0.0f, 0.2f);
    steps(1, 0.1f);  // t = 0.1 after scheduling: both due
    EXPECT_THAT(take(), ElementsAre("q:tock", "p:tick"));
    steps(2, 0.1f);
    EXPECT_THAT(take(), ElementsAre("q:tock"));
}

}  // namespace
}  // namespace enginetest
