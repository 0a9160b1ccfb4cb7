// Each kind of tween on a real object: where it starts, how it moves, where it ends.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/tween/tween_fixture.h"

namespace eng::testing {
namespace {

// Drives one property at a time on real objects and compares the value read back with the eased
// value worked out by hand. A table pairs each kind of tween with a function that starts it and
// one that reads its value, so the two table tests run the same checks over the different kinds.
// The remaining tests cover what is particular to some kinds: separate axes, world space, the
// direction of rotation, fades without an image or sprite, zero duration and two tweens on one
// property.
struct KindCase {
    const char* name;
    std::function<Tween(Tweens&, GameObject)> start;  // tweens the object over 1 s
    std::function<float(GameObject)> read;           // the value the tween drives
    float from, to;
};

// The from values have to match a fresh makeTarget object: local x 1 and y 2, and otherwise the
// defaults of scale 1, rotation 0 and alpha 1.
const KindCase kKinds[] = {
    {"moveLocal", [](Tweens& t, GameObject o) { return t.moveLocal(o, {3, -2, 1}, 1); },
     [](GameObject o) { return o.localPosition().x; }, 1, 3},
    {"moveLocalX", [](Tweens& t, GameObject o) { return t.moveLocalX(o, 5, 1); },
     [](GameObject o) { return o.localPosition().x; }, 1, 5},
    {"moveLocalY", [](Tweens& t, GameObject o) { return t.moveLocalY(o, -4, 1); },
     [](GameObject o) { return o.localPosition().y; }, 2, -4},
    {"move", [](Tweens& t, GameObject o) { return t.move(o, {7, 8, 0}, 1); },
     [](GameObject o) { return o.position().y; }, 2, 8},
    {"scale", [](Tweens& t, GameObject o) { return t.scale(o, {2, 3, 1}, 1); },
     [](GameObject o) { return o.localScale().y; }, 1, 3},
    {"rotate", [](Tweens& t, GameObject o) { return t.rotate(o, 90, 1); },
     [](GameObject o) { return o.localRotation(); }, 0, 90},
    {"fadeSprite", [](Tweens& t, GameObject o) { return t.fadeSprite(o, 0.25f, 1); },
     [](GameObject o) { return o.sprite()->color.a; }, 1, 0.25f},
    {"fadeImage", [](Tweens& t, GameObject o) { return t.fadeImage(o, 0, 1); },
     [](GameObject o) { return o.image()->color.a; }, 1, 0},
};

class TweenKinds : public TweenTest {
protected:
    // Carries both a sprite and an image so that one object suits each row of the table.
    GameObject makeTarget() {
        GameObject o = make({1, 2, 0});
        o.addSprite();
        o.addImage();
        return o;
    }
};

TEST_F(TweenKinds, EachFollowsTheDefaultEaseAndEndsExactlyOnTarget) {
    for (const KindCase& k : kKinds) {
        GameObject o = makeTarget();
        Tween t = k.start(tweens, o);
        run(0.25f);
        // OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, so moveLocalX from 1 to 5 should read 2.75
        // here.
        EXPECT_NEAR(k.read(o), mix(k.from, k.to, evaluateEase(Ease::OutQuad, 0.25f)), 1e-4f) << k.name;
        run(0.75f);
        EXPECT_EQ(k.read(o), k.to) << k.name;
        EXPECT_FALSE(t.isActive()) << k.name;
        // Keeps updating after the end to show that the finished tween no longer changes the
        // value.
        run(0.5f);
        EXPECT_EQ(k.read(o), k.to) << k.name << " holds";
    }
}

TEST_F(TweenKinds, StartValueIsTakenWhenTheDelayEnds) {
    for (const KindCase& k : kKinds) {
        GameObject o = makeTarget();
        k.start(tweens, o).setDelay(0.5f).setEase(Ease::Linear);
        run(0.25f);
        EXPECT_EQ(k.read(o), k.from) << k.name << " waits";
        // Moved by someone else during the delay: the tween starts from there.
        o.setLocalPosition({0, 0, 0});
        o.setLocalScale({0, 0, 0});
        o.setLocalRotation(-90);
        o.sprite()->color.a = 0;
        o.image()->color.a = 0.5f;
        // Read after the outside changes, this is the start value the tween should pick up. For
        // moveLocalX it is 0, so halfway to 5 is 2.5.
        const float moved = k.read(o);
        // The first 0.25 s uses up the delay and the other 0.5 s is half of the tween.
        run(0.25f + 0.5f);
        EXPECT_NEAR(k.read(o), mix(moved, k.to, 0.5f), 1e-4f) << k.name;
    }
}

TEST_F(TweenKinds, MoveLocalXLeavesTheOtherAxesToOthers) {
    GameObject o = make({0, 0, 0});
    tweens.moveLocalX(o, 4, 1).setEase(Ease::Linear);
    tweens.moveLocalY(o, 2, 0.5f).setEase(Ease::Linear);
    run(0.5f);
    expectNear(o.localPosition(), {2, 2, 0});
    // The y tween is over by now, so y 9 and z 3 survive only if the x tween writes nothing but x.
    o.setLocalPosition({o.localPosition().x, 9, 3});
    run(0.5f);
    expectNear(o.localPosition(), {4, 9, 3});
}

TEST_F(TweenKinds, MoveUsesTheWorldPosition) {
    GameObject parent = make({10, 0, 0});
    GameObject child = engine.scene().create("child", parent);
    tweens.move(child, {12, 4, 0}, 1);
    run(1);
    expectNear(child.position(), {12, 4, 0});
    // The parent sits at x 10, so world x 12 is local x 2.
    expectNear(child.localPosition(), {2, 4, 0});
}

// Angles are compared on the circle: the object may keep them in any turn.
float onCircle(float degrees) {
    // fmod keeps the sign of its first argument, so -45 stays -45 and needs a full turn added to
    // become 315.
    const float r = std::fmod(degrees, 360.0f);
    return r < 0 ? r + 360 : r;
}

TEST_F(TweenKinds, RotationTakesTheShortWay) {
    // Halfway shows the way it turns (the long way would be half a turn off).
    struct Case { float from, to, halfway; };
    // From 90 to -180 the change is -270, which is the same as +90 the short way, so halfway is
    // 135.
    const Case cases[] = {{0, 360, 0}, {0, 270, -45}, {350, 10, 0}, {10, 350, 0}, {90, -180, 135}};
    for (const Case& c : cases) {
        GameObject o = make();
        o.setLocalRotation(c.from);
        tweens.rotate(o, c.to, 1).setEase(Ease::Linear);
        run(0.5f);
        // The extra degree moves angles near 0 off the seam. Without it 359.9999 and 0.0001 would
        // seem almost a full turn apart.
        EXPECT_NEAR(onCircle(o.localRotation() + 1), onCircle(c.halfway + 1), 1e-3f) << c.from << " -> " << c.to;
        run(0.5f);
        EXPECT_NEAR(onCircle(o.localRotation() + 1), onCircle(c.to + 1), 1e-3f) << c.from << " -> " << c.to;
    }
}

TEST_F(TweenKinds, FadeImageDrivesTextWhenThereIsNoImage) {
    GameObject o = make();
    o.addText()->color = {0, 0, 0, 1};
    tweens.fadeImage(o, 0.5f, 0.5f).setEase(Ease::Linear);
    run(0.25f);
    EXPECT_NEAR(o.text()->color.a, 0.75f, 1e-5f);
    run(0.25f);
    EXPECT_EQ(o.text()->color.a, 0.5f);
    // Red stays 0, so the fade changed alpha without touching this channel.
    EXPECT_EQ(o.text()->color.r, 0.0f);
}

TEST_F(TweenKinds, FadeWithoutThePartDoesNothingAndEnds) {
    GameObject o = make();
    // There is no sprite to fade. The tween must still run out its time and must not add one.
    Tween t = tweens.fadeSprite(o, 0, 0.5f);
    run(0.5f);
    EXPECT_EQ(o.sprite(), nullptr);
    EXPECT_FALSE(t.isActive());
}

TEST_F(TweenKinds, ZeroDurationJumpsOnTheFirstUpdate) {
    GameObject o = make();
    bool done = false;
    tweens.scale(o, {0.3f, 0.3f, 1}, 0).onComplete([&] { done = true; });
    // Starting a tween writes nothing by itself. Even with zero duration the value waits for an
    // update.
    EXPECT_EQ(o.localScale(), (Vec3{1, 1, 1}));
    tweens.update(1.0f / 60);
    EXPECT_EQ(o.localScale(), (Vec3{0.3f, 0.3f, 1}));
    EXPECT_TRUE(done);
}

TEST_F(TweenKinds, ALaterTweenOnTheSamePropertyWins) {
    GameObject o = make();
    tweens.moveLocalX(o, 10, 1);
    tweens.moveLocalX(o, -10, 1);
    run(1);
    // Both tweens reach their ends on the same frame, so the result shows that the one created
    // later writes last.
    EXPECT_EQ(o.localPosition().x, -10.0f);
}

}  // namespace
}  // namespace eng::testing
