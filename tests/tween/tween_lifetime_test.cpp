// How tweens end: auto-kill, restart, kill with and without completion, destroyed
// targets, and callbacks that create or kill tweens.
#include <gtest/gtest.h>

#include <vector>

#include "tests/tween/tween_fixture.h"

namespace eng::testing {
namespace {

// Follows tweens from creation to removal and checks handles, callbacks and the manager's count
// along the way. A tween leaves the manager by finishing, by being killed through its handle or in
// bulk, or by losing its target; with auto-kill off it stays after its end and can be restarted.
// Handles outlive their tweens, so tests keep them to ask whether the tween is still there. Tweens
// placed in a sequence follow the sequence, and several tests change tweens from inside a
// completion callback while an update is under way.
class TweenLifetime : public TweenTest {};

TEST_F(TweenLifetime, AFinishedTweenIsRemovedByDefault) {
    GameObject o = make();
    Tween t = tweens.moveLocalX(o, 1, 0.5f);
    EXPECT_TRUE(t.isActive());
    EXPECT_TRUE(t.isPlaying());
    EXPECT_EQ(tweens.activeCount(), 1u);
    run(0.5f);
    EXPECT_FALSE(t.isActive());
    EXPECT_FALSE(t.isPlaying());
    EXPECT_EQ(tweens.activeCount(), 0u);
    t.restart();  // a handle to a removed tween does nothing
    run(0.25f);
    // Had the restart worked, x would be partway between 0 and 1 after these 0.25 s.
    EXPECT_EQ(o.localPosition().x, 1.0f);
}

TEST_F(TweenLifetime, WithoutAutoKillItStaysAtItsEndAndCanBeRestarted) {
    GameObject o = make();
    int completions = 0;
    Tween t = tweens.moveLocalX(o, 2, 1).setEase(Ease::Linear).setAutoKill(false).onComplete([&] { ++completions; });
    // Runs half a second past the end, so a completion that fired again on later updates would be
    // counted.
    run(1.5f);
    EXPECT_TRUE(t.isActive());
    EXPECT_FALSE(t.isPlaying());
    EXPECT_EQ(o.localPosition().x, 2.0f);
    EXPECT_EQ(completions, 1);

    o.setLocalPosition({5, 0, 0});  // the start value stays the one taken first
    t.restart();
    // The restart puts the object back at once, with no update in between: x goes from 5 to the
    // first start value 0.
    EXPECT_EQ(o.localPosition().x, 0.0f);
    EXPECT_TRUE(t.isPlaying());
    run(0.5f);
    EXPECT_NEAR(o.localPosition().x, 1.0f, 1e-4f);
    run(0.5f);
    EXPECT_EQ(completions, 2);
    t.kill();
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenLifetime, RestartWaitsForTheDelayAgain) {
    GameObject o = make();
    Tween t = tweens.moveLocalX(o, 1, 0.5f).setEase(Ease::Linear).setDelay(0.25f).setAutoKill(false);
    run(1);
    t.restart();
    // These 0.25 s only use up the delay. The next 0.25 s are half of the 0.5 s move.
    run(0.25f);
    EXPECT_EQ(o.localPosition().x, 0.0f);
    run(0.25f);
    EXPECT_NEAR(o.localPosition().x, 0.5f, 1e-4f);
}

TEST_F(TweenLifetime, RestartedSequenceReplaysItsNestedCallbacks) {
    GameObject o = make();
    int nested = 0;
    Tween s = tweens.sequence();
    // setAutoKill applies to the sequence that append returns, not to the nested scale. The
    // sequence has to remain after its end for the restart to find it.
    s.append(tweens.scale(o, {2, 2, 1}, 0.25f).onComplete([&] { ++nested; })).setAutoKill(false);
    run(0.5f);
    s.restart();
    // Restarting the sequence also rewinds the nested tween's value right away, from 2 back to 1.
    EXPECT_EQ(o.localScale().x, 1.0f);
    run(0.5f);
    EXPECT_EQ(nested, 2);
    EXPECT_EQ(o.localScale().x, 2.0f);
}

TEST_F(TweenLifetime, KillStopsWhereItIsWithoutCompletion) {
    GameObject o = make();
    bool done = false;
    Tween t = tweens.moveLocalX(o, 4, 1).setEase(Ease::Linear).onComplete([&] { done = true; });
    run(0.25f);
    t.kill();
    run(1);
    EXPECT_NEAR(o.localPosition().x, 1.0f, 1e-4f);
    EXPECT_FALSE(done);
    EXPECT_FALSE(t.isActive());
}

TEST_F(TweenLifetime, KillWithCompleteJumpsToTheEndAndFires) {
    struct Case { const char* what; int loops; LoopType type; float delay; float end; };
    // A yoyo goes 0 to 4 and then 4 to 0, so an even number of loops ends at 0 and an odd number
    // at 4. The delay of 5 s is far from over at the kill, yet the tween must still reach its end.
    const Case cases[] = {
        {"single", 1, LoopType::Restart, 0, 4},
        {"still in its delay", 1, LoopType::Restart, 5, 4},
        {"yoyo twice ends at the start", 2, LoopType::Yoyo, 0, 0},
        {"yoyo three times ends at the target", 3, LoopType::Yoyo, 0, 4},
    };
    for (const Case& c : cases) {
        GameObject o = make();
        int done = 0;
        Tween t = tweens.moveLocalX(o, 4, 1).setLoops(c.loops, c.type).setDelay(c.delay).onComplete([&] { ++done; });
        run(0.25f);
        t.kill(true);
        EXPECT_EQ(o.localPosition().x, c.end) << c.what;
        EXPECT_EQ(done, 1) << c.what;
        EXPECT_FALSE(t.isActive()) << c.what;
        // More time passes to show that the completion doesn't fire a second time.
        run(1);
        EXPECT_EQ(done, 1) << c.what;
    }
}

TEST_F(TweenLifetime, KillWithCompleteFinishesASequenceInOrder) {
    GameObject o = make();
    std::vector<int> order;
    Tween s = tweens.sequence();
    s.append(tweens.moveLocalX(o, 1, 1).onComplete([&] { order.push_back(1); }))
        .append(tweens.moveLocalY(o, 1, 1).onComplete([&] { order.push_back(2); }))
        .onComplete([&] { order.push_back(3); });
    // At 0.5 s the first step is half done and the second hasn't begun, so the kill has to finish
    // one, play the other and then call the sequence's own callback.
    run(0.5f);
    s.kill(true);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    expectNear(o.localPosition(), {1, 1, 0});
}

TEST_F(TweenLifetime, KillWithCompleteStopsAnEndlessTweenWithoutCallback) {
    GameObject o = make();
    bool done = false;
    Tween t = tweens.moveLocalX(o, 4, 1).setEase(Ease::Linear).setLoops(-1, LoopType::Yoyo).onComplete([&] { done = true; });
    run(0.5f);
    // An endless tween has no end to jump to, so even a completing kill leaves x where it is,
    // halfway at 2.
    t.kill(true);
    EXPECT_FALSE(done);
    EXPECT_FALSE(t.isActive());
    EXPECT_NEAR(o.localPosition().x, 2.0f, 1e-4f);
}

TEST_F(TweenLifetime, KillAllKillsOnlyTheTargetsTweens) {
    GameObject a = make(), b = make();
    int done = 0;
    tweens.moveLocalX(a, 1, 1).onComplete([&] { ++done; });
    tweens.scale(a, {2, 2, 2}, 1).onComplete([&] { ++done; });
    Tween other = tweens.moveLocalX(b, 1, 1);
    run(0.5f);
    EXPECT_EQ(tweens.killAll(a), 2);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(other.isActive());
    EXPECT_EQ(tweens.activeCount(), 1u);
    // An empty object matches no tween, so nothing is killed and the count is 0.
    EXPECT_EQ(tweens.killAll(GameObject{}), 0);

    tweens.moveLocalX(a, 3, 1);
    // No update runs between creation and kill, so completing has to write the target value
    // itself.
    EXPECT_EQ(tweens.killAll(a, true), 1);
    EXPECT_EQ(a.localPosition().x, 3.0f);
}

TEST_F(TweenLifetime, KillAllLeavesSequencesAndNestedTweensToTheirSequence) {
    GameObject o = make();
    Tween nested = tweens.moveLocalX(o, 1, 1).setEase(Ease::Linear);
    Tween s = tweens.sequence();
    s.append(nested);
    // The move has the object as its target but now belongs to the sequence, so it isn't counted
    // or killed here.
    EXPECT_EQ(tweens.killAll(o), 0);
    nested.kill();  // a nested tween belongs to its sequence
    run(0.5f);
    EXPECT_TRUE(s.isActive());
    EXPECT_TRUE(nested.isActive());
    EXPECT_NEAR(o.localPosition().x, 0.5f, 1e-4f);
}

TEST_F(TweenLifetime, KillEverythingLeavesNothingRunning) {
    GameObject o = make();
    bool done = false;
    tweens.moveLocalX(o, 1, 1).onComplete([&] { done = true; });
    Tween s = tweens.sequence();
    s.append(tweens.scale(o, {2, 2, 2}, 1));
    tweens.killEverything();
    EXPECT_EQ(tweens.activeCount(), 0u);
    run(2);
    EXPECT_FALSE(done);
    // No update ran before the kill, so the nested scale never wrote anything and the object keeps
    // its scale of 1.
    EXPECT_EQ(o.localScale().x, 1.0f);
}

TEST_F(TweenLifetime, ADestroyedTargetStopsItsTweensSilently) {
    struct Case { const char* what; float delay; bool inSequence; };
    const Case cases[] = {{"running", 0, false}, {"in its delay", 0.5f, false}, {"inside a sequence", 0, true}};
    for (const Case& c : cases) {
        GameObject o = make();
        bool done = false;
        Tween t = tweens.moveLocalX(o, 1, 1).setDelay(c.delay).onComplete([&] { done = true; });
        if (c.inSequence) {
            Tween s = tweens.sequence();
            s.append(t).onComplete([&] { done = true; });
            // From here the checks look at the sequence's handle, as the nested tween lives and
            // ends with it.
            t = s;
        }
        run(0.25f);
        engine.scene().destroyImmediate(o);
        ASSERT_FALSE(o.valid());
        // Two seconds outlast the longest delay plus the duration, so a completion that was going
        // to fire would have done so.
        run(2);
        EXPECT_FALSE(done) << c.what;
        EXPECT_FALSE(t.isActive()) << c.what;
        EXPECT_EQ(tweens.activeCount(), 0u) << c.what;
    }
}

TEST_F(TweenLifetime, CallbacksMayCreateAndKillTweens) {
    GameObject o = make();
    std::vector<Tween> made;
    Tween victim = tweens.moveLocalY(o, 5, 10);
    Tween self;
    // self is declared first and assigned here because the callback captures it by reference and
    // reads it only when the tween completes, by which time it holds the handle.
    self = tweens.moveLocalX(o, 1, 0.25f).setAutoKill(false).onComplete([&] {
        self.kill();    // the running tween itself
        victim.kill();  // and another one
        for (int i = 0; i < 100; ++i) made.push_back(tweens.scale(o, {2, 2, 2}, 0.25f));  // slots move
    });
    run(0.25f);
    EXPECT_FALSE(self.isActive());
    EXPECT_FALSE(victim.isActive());
    // Just the hundred new tweens remain, so both kills took effect and none of the tweens made
    // during the update was lost.
    EXPECT_EQ(tweens.activeCount(), 100u);
    run(0.25f);
    EXPECT_EQ(o.localScale().x, 2.0f);
    EXPECT_EQ(tweens.activeCount(), 0u);
    for (const Tween& t : made) EXPECT_FALSE(t.isActive());
}

TEST_F(TweenLifetime, TweensMadeInACallbackStartNextFrame) {
    GameObject o = make();
    tweens.moveLocalY(o, 1, 0.25f).onComplete([&] { tweens.moveLocalX(o, 1, 0.25f).setEase(Ease::Linear); });
    run(0.25f);
    // The new tween gets no time from the update that created it, so x is still 0. The next 0.125
    // s bring it to half.
    EXPECT_EQ(o.localPosition().x, 0.0f);
    run(0.125f);
    EXPECT_NEAR(o.localPosition().x, 0.5f, 1e-4f);
}

TEST_F(TweenLifetime, AHandleRebuiltFromItsIdReachesTheTween) {
    GameObject o = make();
    tweens.scale(o, {2, 2, 2}, 1);
    const Tween made = tweens.moveLocalX(o, 1, 1);
    // A handle needs only the manager and the id, so this one reaches the same tween as the handle
    // that moveLocalX returned.
    Tween rebuilt(&tweens, made.id());
    EXPECT_TRUE(rebuilt.isActive());
    rebuilt.kill();
    EXPECT_FALSE(made.isActive());
    EXPECT_FALSE(Tween(&tweens, 12345).isActive());
}

TEST_F(TweenLifetime, ACallbackMayRestartItsOwnTween) {
    GameObject o = make();
    int completions = 0;
    Tween t;
    t = tweens.moveLocalX(o, 1, 0.25f).setAutoKill(false).onComplete([&] {
        // Stops restarting at the third completion. At 0.25 s a run that is well within the 2 s,
        // and auto-kill off keeps the tween afterwards.
        if (++completions < 3) t.restart();
    });
    run(2);
    EXPECT_EQ(completions, 3);
    EXPECT_TRUE(t.isActive());
}

TEST_F(TweenLifetime, ANestedCallbackMayKillItsSequence) {
    GameObject o = make();
    bool sequenceDone = false;
    Tween s = tweens.sequence();
    s.append(tweens.moveLocalX(o, 1, 0.25f).onComplete([&] { s.kill(); }))
        .append(tweens.moveLocalY(o, 1, 0.25f))
        .onComplete([&] { sequenceDone = true; });
    run(1);
    EXPECT_FALSE(s.isActive());
    EXPECT_FALSE(sequenceDone);
    // The second step must not be completed once the first step's callback has killed the
    // sequence.
    EXPECT_LT(o.localPosition().y, 1.0f);
}

TEST_F(TweenLifetime, StaleHandlesDoNotReachNewTweens) {
    GameObject o = make();
    Tween old = tweens.moveLocalX(o, 1, 0.1f);
    run(0.25f);
    Tween fresh = tweens.moveLocalX(o, 2, 1);  // may reuse the old one's slot
    // The old tween ended after 0.1 s, so this call must have no effect on the new one, even if
    // they share a slot.
    old.kill();
    old.setEase(Ease::Linear);
    EXPECT_TRUE(fresh.isActive());
    EXPECT_NE(old.id(), fresh.id());
}

}  // namespace
}  // namespace eng::testing
