// Destroying objects (end of frame, after a delay, at once), handles that outlive their
// object, and instantiating templates.
#include "tests/engine/engine_support.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Lifetime = EngineTest;

TEST_F(Lifetime, DestroyTakesEffectAtTheEndOfTheFrame) {
    eng::GameObject parent = scene.create("parent");
    eng::GameObject a = scene.create("a", parent);
    eng::GameObject b = scene.create("b", parent);
    eng::GameObject c = scene.create("c", parent);
    eng::GameObject bChild = scene.create("bChild", b);
    Probe* pa = probe(a, "a");
    probe(b, "b");
    probe(bChild, "bc");
    probe(c, "c");
    scene.start();
    engine.step(0.1f);
    take();

    pa->hook = [&](Probe&, const std::string& ev) {
        if (ev != "update") return;
        scene.destroy(b);
        journal.push_back("c index " + std::to_string(c.siblingIndex()));
        journal.push_back(std::string("b valid ") + (b.valid() ? "yes" : "no"));
    };
    engine.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("a:update", "c index 2", "b valid yes", "c:update", "b:disable", "bc:disable",
                                    "b:destroy", "bc:destroy"))
        << "b gets no update once destroyed; it goes with its child after the frame's work";
    EXPECT_FALSE(b.valid());
    EXPECT_FALSE(bChild.valid());
    EXPECT_EQ(c.siblingIndex(), 1);
    EXPECT_EQ(parent.childCount(), 2);
}

TEST_F(Lifetime, DestroyAfterDelay) {
    eng::GameObject obj = scene.create("obj");
    probe(obj, "o");
    scene.start();
    scene.destroy(obj, 0.5f);
    steps(4, 0.1f);
    EXPECT_TRUE(obj.valid()) << "0.4 s passed";
    engine.step(0.1f);
    EXPECT_FALSE(obj.valid()) << "0.5 s passed";
}

TEST_F(Lifetime, DestroyImmediateRunsEventsInsideTheCall) {
    eng::GameObject obj = scene.create("obj");
    eng::GameObject child = scene.create("child", obj);
    probe(obj, "o");
    probe(child, "c");
    scene.start();
    take();
    scene.destroyImmediate(obj);
    EXPECT_THAT(take(), ElementsAre("o:disable", "c:disable", "o:destroy", "c:destroy"));
    EXPECT_FALSE(obj.valid());
    EXPECT_FALSE(child.valid());
    EXPECT_EQ(scene.root().childCount(), 0);
}

TEST_F(Lifetime, NeverCreatedComponentsHearNothingOnDestroy) {
    eng::GameObject hidden = scene.create("hidden");
    hidden.setActive(false);
    probe(hidden, "h");
    scene.start();
    scene.destroyImmediate(hidden);
    EXPECT_THAT(take(), IsEmpty());
}

TEST_F(Lifetime, HiddenObjectIsDestroyedWithoutSecondDisable) {
    eng::GameObject obj = scene.create("obj");
    probe(obj, "o");
    scene.start();
    obj.setActive(false);
    take();
    scene.destroyImmediate(obj);
    EXPECT_THAT(take(), ElementsAre("o:destroy"));
}

TEST_F(Lifetime, HandleToDestroyedObjectIsSafeNoOp) {
    eng::GameObject obj = scene.create("obj");
    obj.addSprite();
    scene.start();
    const eng::GameObject stale = obj;
    scene.destroyImmediate(obj);
    // Reuse the slot: the old handle must still read as none.
    eng::GameObject fresh = scene.create("fresh");
    EXPECT_EQ(fresh.id().index, stale.id().index) << "the freed slot is reused";

    eng::GameObject s = stale;
    EXPECT_FALSE(s.valid());
    EXPECT_FALSE(s);
    EXPECT_EQ(s, eng::GameObject{});
    EXPECT_NE(s, fresh);
    EXPECT_EQ(s.name(), "");
    EXPECT_EQ(s.path(), "");
    EXPECT_FALSE(s.activeInHierarchy());
    EXPECT_FALSE(s.parent().valid());
    EXPECT_EQ(s.childCount(), 0);
    EXPECT_FALSE(s.child(0).valid());
    EXPECT_FALSE(s.find("x").valid());
    EXPECT_EQ(s.sprite(), nullptr);
    EXPECT_EQ(s.addSprite(), nullptr);
    EXPECT_EQ(s.components(), nullptr);
    EXPECT_EQ(s.add<Probe>(), nullptr);
    EXPECT_EQ(s.get<Probe>(), nullptr);
    EXPECT_EQ(s.position(), eng::Vec3{});
    s.setActive(true);
    s.setName("x");
    s.setParent(fresh);
    s.setLocalPosition({1, 2, 3});
    s.setSiblingIndex(0);
    scene.destroy(s);
    scene.destroyImmediate(s);
    EXPECT_EQ(fresh.name(), "fresh") << "nothing reached the object now in the slot";
    EXPECT_EQ(fresh.localPosition(), eng::Vec3{});
    EXPECT_EQ(fresh.childCount(), 0);
    eng::ComponentRef<Probe> ref(s);
    EXPECT_FALSE(ref);
}

TEST_F(Lifetime, RootCannotBeDestroyed) {
    scene.start();
    scene.destroy(scene.root());
    scene.destroyImmediate(scene.root());
    engine.step(0.1f);
    EXPECT_TRUE(scene.root().valid());
    EXPECT_TRUE(engine.log().contains("root"));
}

TEST_F(Lifetime, DestroyInsideOnDestroyGoesInTheSameFlush) {
    eng::GameObject a = scene.create("a");
    eng::GameObject b = scene.create("b");
    Probe* pa = probe(a, "a");
    probe(b, "b");
    scene.start();
    pa->hook = [&](Probe&, const std::string& ev) {
        if (ev == "destroy") scene.destroy(b);
    };
    scene.destroy(a);
    engine.step(0.1f);
    EXPECT_FALSE(a.valid());
    EXPECT_FALSE(b.valid());
}

// ---------------------------------------------------------------------------------------

class Instantiate : public EngineTest {
protected:
    eng::GameObject outside, tmpl, part, inner;
    Probe* tp = nullptr;

    void SetUp() override {
        outside = scene.create("outside");
        tmpl = scene.createTemplate("card");
        part = scene.create("part", tmpl);
        inner = scene.create("inner", part);
        tmpl.addSprite()->sortingOrder = 4;
        tp = probe(tmpl, "t");
        tp->target = inner;               // inside the copied tree
        tp->targets = {outside, part};    // one outside, one inside
        tp->peer = eng::ComponentRef<Probe>(part);
        tp->counter = 7;
        probe(part, "tpart");
        scene.start();
    }
};

TEST_F(Instantiate, DeepCopyUnderParentCreatedAtOnce) {
    eng::GameObject copy = scene.instantiate(tmpl, outside);
    ASSERT_TRUE(copy.valid());
    EXPECT_THAT(take(), ElementsAre("t:create", "t:enable", "tpart:create", "tpart:enable"))
        << "the copy's components are created at once; the template's never";
    EXPECT_EQ(copy.parent(), outside);
    EXPECT_EQ(copy.path(), "outside/card");
    EXPECT_TRUE(copy.find("part/inner").valid());
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_FALSE(tmpl.activeInHierarchy());
}

TEST_F(Instantiate, ReferencesInsideTheCopyPointIntoIt) {
    eng::GameObject copy = scene.instantiate(tmpl, outside);
    Probe* cp = copy.get<Probe>();
    ASSERT_NE(cp, nullptr);
    ASSERT_NE(cp, tp);
    EXPECT_EQ(cp->target, copy.find("part/inner"));
    ASSERT_EQ(cp->targets.size(), 2u);
    EXPECT_EQ(cp->targets[0], outside) << "a reference outside the template stays";
    EXPECT_EQ(cp->targets[1], copy.find("part"));
    EXPECT_EQ(cp->peer.get(), copy.find("part").get<Probe>());
    EXPECT_EQ(tp->target, inner) << "the template keeps its own references";
    EXPECT_EQ(cp->gameObject(), copy);
}

TEST_F(Instantiate, FieldValuesAndPartsAreIndependent) {
    eng::GameObject copy = scene.instantiate(tmpl, outside);
    Probe* cp = copy.get<Probe>();
    EXPECT_EQ(cp->counter, 7);
    cp->counter = 1;
    copy.sprite()->sortingOrder = 9;
    EXPECT_EQ(tp->counter, 7);
    EXPECT_EQ(tmpl.sprite()->sortingOrder, 4);
}

TEST_F(Instantiate, HiddenCopyWaitsUntilShown) {
    tmpl.setActive(false);
    eng::GameObject copy = scene.instantiate(tmpl, outside);
    EXPECT_THAT(take(), IsEmpty());
    copy.setActive(true);
    EXPECT_THAT(take(), ElementsAre("t:create", "t:enable", "tpart:create", "tpart:enable"));
}

TEST_F(Instantiate, CopiesAreSeparateObjects) {
    eng::GameObject one = scene.instantiate(tmpl, outside);
    eng::GameObject two = scene.instantiate(tmpl, outside);
    EXPECT_NE(one, two);
    EXPECT_EQ(outside.childCount(), 2);
    EXPECT_EQ(two.siblingIndex(), 1);
    scene.destroyImmediate(one);
    EXPECT_TRUE(two.find("part/inner").valid());
    EXPECT_EQ(scene.findTemplate("card"), tmpl);
}

TEST_F(Instantiate, NoneSourceGivesNone) {
    EXPECT_FALSE(scene.instantiate({}, outside).valid());
}

}  // namespace
}  // namespace enginetest
