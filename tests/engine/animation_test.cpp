// Animation clips: keyframe interpolation, end of clip, looping and playing automatically.
#include "platform/animator.h"
#include "tests/engine/engine_support.h"

namespace enginetest {
namespace {

using Animations = EngineTest;

eng::AnimationClip slide(bool loop) {
    eng::AnimationClip clip;
    clip.loop = loop;
    eng::Keyframe k0, k1, k2;
    k0.time = 0;
    k0.position = eng::Vec3{0, 0, 0};
    k0.alpha = 1;
    k1.time = 1;
    k1.rotation = 90;  // only rotation here: position interpolates from k0 to k2 across it
    k2.time = 2;
    k2.position = eng::Vec3{4, 2, 0};
    k2.alpha = 0;
    k2.rotation = 180;
    clip.keys = {k0, k1, k2};
    return clip;
}

TEST_F(Animations, ChannelsInterpolateBetweenTheKeysThatSetThem) {
    struct Case {
        float t;
        eng::Vec3 position;
        float rotation, alpha;
    };
    const Case cases[] = {
        {0, {0, 0, 0}, 90, 1},  // before rotation's first key: its first value
        {0.5f, {1, 0.5f, 0}, 90, 0.75f},
        {1, {2, 1, 0}, 90, 0.5f},
        {1.5f, {3, 1.5f, 0}, 135, 0.25f},
        {2, {4, 2, 0}, 180, 0},
        {3, {4, 2, 0}, 180, 0},  // after the last key: held
    };
    const eng::AnimationClip clip = slide(false);
    for (const Case& c : cases) {
        eng::GameObject g = scene.create("g");
        g.addSprite();
        eng::applyClip(clip, c.t, *scene.data(g.id()));
        EXPECT_NEAR(g.localPosition().x, c.position.x, 1e-5) << c.t;
        EXPECT_NEAR(g.localPosition().y, c.position.y, 1e-5) << c.t;
        EXPECT_NEAR(g.localRotation(), c.rotation, 1e-4) << c.t;
        EXPECT_NEAR(g.sprite()->color.a, c.alpha, 1e-5) << c.t;
        EXPECT_EQ(g.localScale(), (eng::Vec3{1, 1, 1})) << "no scale keys: scale untouched";
    }
}

TEST_F(Animations, PlayingClipAdvancesWithTheFrameAndStopsAtItsEnd) {
    eng::GameObject g = scene.create("g");
    auto* anim = g.addAnimation();
    anim->clips["slide"] = slide(false);
    scene.start();
    anim->play("slide");
    steps(5, 0.1f);
    EXPECT_NEAR(g.localPosition().x, 1, 1e-4);
    EXPECT_TRUE(anim->isPlaying());
    steps(20, 0.1f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(g.localPosition().x, 4, 1e-5) << "stops on its last pose";
}

TEST_F(Animations, LoopingClipWraps) {
    eng::GameObject g = scene.create("g");
    auto* anim = g.addAnimation();
    anim->clips["slide"] = slide(true);
    scene.start();
    anim->play("slide");
    steps(5, 0.5f);  // 2.5 s: half a second into the second round
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_NEAR(g.localPosition().x, 1, 1e-4);
}

TEST_F(Animations, PlaysAutomaticallyWhenFirstCreated) {
    eng::GameObject g = scene.create("g");
    g.setActive(false);
    auto* anim = g.addAnimation();
    anim->clips["slide"] = slide(false);
    anim->defaultClip = "slide";
    anim->playAutomatically = true;
    scene.start();
    EXPECT_FALSE(anim->isPlaying()) << "waits for the object to be shown";
    g.setActive(true);
    EXPECT_TRUE(anim->isPlaying());
    steps(25, 0.1f);
    EXPECT_FALSE(anim->isPlaying());
    g.setActive(false);
    g.setActive(true);
    EXPECT_FALSE(anim->isPlaying()) << "only on the first creation";
}

TEST_F(Animations, UnknownClipDoesNotPlay) {
    eng::GameObject g = scene.create("g");
    auto* anim = g.addAnimation();
    anim->play("none");
    EXPECT_FALSE(anim->isPlaying());
}

}  // namespace
}  // namespace enginetest
