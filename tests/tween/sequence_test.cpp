// Sequences as timelines, and loops of tweens and sequences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tween/tween_fixture.h"

namespace eng::testing {
namespace {

class Sequences : public TweenTest {};

// a: [0, 1]; interval to 1.5; b: [1.5, 2.5]; c joined with b: [1.5, 2]; d inserted: [0.5, 1.5].
TEST_F(Sequences, AppendIntervalInsertAndJoinPlaceTweensInTime) {
    GameObject a = make(), b = make(), c = make(), d = make();
    Tween s = tweens.sequence();
    s.append(tweens.moveLocalX(a, 1, 1).setEase(Ease::Linear))
        .appendInterval(0.5f)
        .append(tweens.moveLocalX(b, 2, 1).setEase(Ease::Linear))
        .join(tweens.moveLocalX(c, 4, 0.5f).setEase(Ease::Linear))
        .insert(0.5f, tweens.moveLocalX(d, 3, 1).setEase(Ease::Linear));

    struct Sample { float at, a, b, c, d; };
    const Sample samples[] = {
        {0.25f, 0.25f, 0, 0, 0}, {0.75f, 0.75f, 0, 0, 0.75f}, {1.25f, 1, 0, 0, 2.25f},
        {1.75f, 1, 0.5f, 2, 3},  {2.0f, 1, 1, 4, 3},          {2.5f, 1, 2, 4, 3},
    };
    float now = 0;
    for (const Sample& p : samples) {
        run(p.at - now);
        now = p.at;
        EXPECT_NEAR(a.localPosition().x, p.a, 1e-4f) << "a at " << p.at;
        EXPECT_NEAR(b.localPosition().x, p.b, 1e-4f) << "b at " << p.at;
        EXPECT_NEAR(c.localPosition().x, p.c, 1e-4f) << "c at " << p.at;
        EXPECT_NEAR(d.localPosition().x, p.d, 1e-4f) << "d at " << p.at;
    }
    EXPECT_FALSE(s.isActive());
}

TEST_F(Sequences, NestedTweensStartFromWhereTheSequenceFindsThem) {
    GameObject o = make();
    Tween s = tweens.sequence();
    s.append(tweens.scale(o, {2, 2, 1}, 0.5f).setEase(Ease::Linear))
        .append(tweens.scale(o, {1, 1, 1}, 0.5f).setEase(Ease::Linear));
    run(0.75f);
    EXPECT_NEAR(o.localScale().x, 1.5f, 1e-4f);  // the second started from 2
    run(0.25f);
    EXPECT_EQ(o.localScale().x, 1.0f);
}

TEST_F(Sequences, ZeroDurationStepsApplyAsTheSequencePassesThem) {
    GameObject o = make();
    o.setLocalScale({0, 0, 0});
    Tween s = tweens.sequence();
    s.append(tweens.scale(o, {0.3f, 0.3f, 1}, 0))
        .append(tweens.scale(o, {0.3f, 0.3f, 1}, 0))
        .append(tweens.scale(o, {1, 1, 1}, 0.7f).setEase(Ease::Linear));
    tweens.update(0.0f);
    EXPECT_NEAR(o.localScale().x, 0.3f, 1e-6f);
    run(0.35f);
    EXPECT_NEAR(o.localScale().x, 0.65f, 1e-4f);
    run(0.35f);
    EXPECT_EQ(o.localScale(), (Vec3{1, 1, 1}));
}

TEST_F(Sequences, NestedCallbacksFireWhenTheSequencePassesTheirEnd) {
    GameObject o = make();
    std::vector<std::string> log;
    Tween s = tweens.sequence();
    s.append(tweens.moveLocalX(o, 1, 0.5f).onComplete([&] { log.push_back("first"); }))
        .append(tweens.moveLocalY(o, 1, 0.5f).onComplete([&] { log.push_back("second"); }))
        .onComplete([&] { log.push_back("sequence"); });
    run(0.25f);
    EXPECT_TRUE(log.empty());
    run(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    run(1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "sequence"}));
}

TEST_F(Sequences, OneLongFramePassesEveryNestedEndInOrder) {
    GameObject o = make();
    std::vector<std::string> log;
    Tween s = tweens.sequence();
    s.append(tweens.moveLocalX(o, 1, 0.5f).onComplete([&] { log.push_back("x"); }))
        .append(tweens.moveLocalY(o, 1, 0.5f).onComplete([&] { log.push_back("y"); }))
        .onComplete([&] { log.push_back("sequence"); });
    tweens.update(5);
    EXPECT_EQ(log, (std::vector<std::string>{"x", "y", "sequence"}));
    expectNear(o.localPosition(), {1, 1, 0});
}

TEST_F(Sequences, NestedTweensAreNotPlayedOnTheirOwn) {
    GameObject o = make();
    Tween inner = tweens.moveLocalX(o, 1, 0.5f).setLoops(-1, LoopType::Yoyo);
    Tween s = tweens.sequence();
    s.appendInterval(1).append(inner);
    EXPECT_EQ(tweens.activeCount(), 1u);
    run(0.75f);
    EXPECT_EQ(o.localPosition().x, 0.0f);
    run(0.75f);  // its own loops are ignored: done at 1.5 with the sequence
    EXPECT_EQ(o.localPosition().x, 1.0f);
    EXPECT_FALSE(s.isActive());
    EXPECT_FALSE(inner.isActive());
}

// A pulse: up over 0.5 s (OutQuad), back over 0.5 s; Yoyo plays it backwards after.
TEST_F(Sequences, YoyoSequenceRunsBackwardsOnOddCycles) {
    GameObject o = make();
    Tween s = tweens.sequence();
    s.append(tweens.scale(o, {2, 2, 1}, 0.5f)).append(tweens.scale(o, {1, 1, 1}, 0.5f).setEase(Ease::Linear));
    s.setLoops(2, LoopType::Yoyo);
    const float up = evaluateEase(Ease::OutQuad, 0.5f);
    struct Sample { float at, sx; };
    const Sample samples[] = {
        {0.25f, mix(1, 2, up)}, {0.75f, 1.5f}, {1.0f, 1.0f},
        {1.25f, 1.5f},           {1.75f, mix(1, 2, up)}, {2.0f, 1.0f},
    };
    float now = 0;
    for (const Sample& p : samples) {
        run(p.at - now);
        now = p.at;
        EXPECT_NEAR(o.localScale().x, p.sx, 1e-4f) << p.at;
    }
    EXPECT_FALSE(s.isActive());
}

TEST_F(Sequences, RestartLoopsRewindTheTimeline) {
    GameObject o = make();
    int firstDone = 0;
    Tween s = tweens.sequence();
    s.append(tweens.moveLocalX(o, 2, 1).setEase(Ease::Linear).onComplete([&] { ++firstDone; }))
        .append(tweens.moveLocalY(o, 3, 1).setEase(Ease::Linear));
    s.setLoops(3);
    run(2.5f);
    expectNear(o.localPosition(), {1, 0, 0});  // the second pass begins at the start values
    run(1.0f);
    expectNear(o.localPosition(), {2, 1.5f, 0});
    EXPECT_EQ(firstDone, 2);
    run(2.5f);
    EXPECT_EQ(firstDone, 3);
    EXPECT_FALSE(s.isActive());
}

TEST_F(Sequences, ASequenceCanHoldASequence) {
    GameObject o = make();
    Tween inner = tweens.sequence();
    inner.append(tweens.moveLocalX(o, 1, 0.5f).setEase(Ease::Linear))
        .append(tweens.moveLocalX(o, 0, 0.5f).setEase(Ease::Linear));
    Tween outer = tweens.sequence();
    outer.appendInterval(0.5f).append(inner).append(tweens.moveLocalY(o, 1, 0.5f).setEase(Ease::Linear));
    run(0.75f);
    EXPECT_NEAR(o.localPosition().x, 0.5f, 1e-4f);
    run(0.5f);
    EXPECT_NEAR(o.localPosition().x, 0.5f, 1e-4f);
    EXPECT_EQ(o.localPosition().y, 0.0f);
    run(0.75f);
    expectNear(o.localPosition(), {0, 1, 0});
}

class Loops : public TweenTest {};

// position at backward time t equals the forward position at 1 - t, ease included.
TEST_F(Loops, YoyoTracesTheEaseForwardThenBackward) {
    for (Ease ease : {Ease::OutQuad, Ease::InCubic, Ease::OutBack}) {
        GameObject o = make();
        tweens.moveLocalX(o, 10, 1).setEase(ease).setLoops(2, LoopType::Yoyo);
        for (int frame = 1; frame <= 8; ++frame) {
            run(0.25f);
            const float t = 0.25f * static_cast<float>(frame);
            const float along = t <= 1 ? t : 2 - t;
            EXPECT_NEAR(o.localPosition().x, 10 * evaluateEase(ease, along), 1e-4f)
                << static_cast<int>(ease) << " at " << t;
        }
    }
}

TEST_F(Loops, RestartReplaysFromTheStartValue) {
    GameObject o = make({1, 0, 0});
    bool done = false;
    tweens.moveLocalX(o, 3, 1).setEase(Ease::Linear).setLoops(2).onComplete([&] { done = true; });
    run(1.5f);
    EXPECT_NEAR(o.localPosition().x, 2, 1e-4f);
    EXPECT_FALSE(done);
    run(0.5f);
    EXPECT_EQ(o.localPosition().x, 3.0f);
    EXPECT_TRUE(done);
}

TEST_F(Loops, EndlessLoopsNeverComplete) {
    GameObject o = make();
    int completions = 0;
    Tween yoyo = tweens.scale(o, {2, 2, 1}, 0.5f).setLoops(-1, LoopType::Yoyo).onComplete([&] { ++completions; });
    Tween seq = tweens.sequence();
    seq.append(tweens.moveLocalX(o, 1, 0.25f)).setLoops(-1).onComplete([&] { ++completions; });
    run(60, 0.1f);
    tweens.update(1000);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(yoyo.isPlaying());
    EXPECT_TRUE(seq.isPlaying());
    EXPECT_EQ(tweens.activeCount(), 2u);
}

}  // namespace
}  // namespace eng::testing
