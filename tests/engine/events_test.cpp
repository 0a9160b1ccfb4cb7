// When components get onCreate, onEnable, onStart, onUpdate, onDisable.
#include "tests/engine/engine_support.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Events = EngineTest;

TEST_F(Events, ViewShownHiddenShownAgain) {
    eng::GameObject view = scene.create("view");
    view.setActive(false);
    probe(view, "v");
    scene.start();
    engine.step(0.1f);
    EXPECT_THAT(take(), IsEmpty()) << "a hidden view creates nothing";

    view.setActive(true);
    EXPECT_THAT(take(), ElementsAre("v:create", "v:enable")) << "created inside setActive";
    engine.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("v:start", "v:update"));
    engine.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("v:update"));

    view.setActive(false);
    EXPECT_THAT(take(), ElementsAre("v:disable"));
    engine.step(0.1f);
    EXPECT_THAT(take(), IsEmpty());

    view.setActive(true);
    EXPECT_THAT(take(), ElementsAre("v:enable")) << "created and started only once";
    engine.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("v:update"));
}

TEST_F(Events, StartCreatesActiveComponentsDepthFirst) {
    eng::GameObject a = scene.create("a");
    eng::GameObject a1 = scene.create("a1", a);
    eng::GameObject b = scene.create("b");
    probe(a, "a");
    probe(a1, "a1");
    probe(b, "b");
    EXPECT_FALSE(a.activeInHierarchy()) << "nothing is active before the scene starts";
    scene.start();
    EXPECT_THAT(take(), ElementsAre("a:create", "a:enable", "a1:create", "a1:enable", "b:create", "b:enable"));
    engine.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("a:start", "a1:start", "b:start", "a:update", "a1:update", "b:update"));
}

TEST_F(Events, ChildrenOfHiddenParentWaitForIt) {
    eng::GameObject parent = scene.create("parent");
    eng::GameObject child = scene.create("child", parent);
    parent.setActive(false);
    probe(parent, "p");
    probe(child, "c");
    scene.start();
    steps(2);
    EXPECT_THAT(take(), IsEmpty());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());

    parent.setActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
    EXPECT_THAT(take(), ElementsAre("p:create", "p:enable", "c:create", "c:enable"));

    parent.setActive(false);
    EXPECT_THAT(take(), ElementsAre("p:disable", "c:disable")) << "a hidden parent disables its children";
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
}

TEST_F(Events, HiddenChildStaysQuietWhenParentShows) {
    eng::GameObject parent = scene.create("parent");
    eng::GameObject child = scene.create("child", parent);
    child.setActive(false);
    probe(child, "c");
    scene.start();
    steps(1);
    parent.setActive(false);
    parent.setActive(true);
    EXPECT_THAT(take(), IsEmpty());
}

TEST_F(Events, StartRunsOnceAndOnlyWhileActive) {
    eng::GameObject obj = scene.create("obj");
    probe(obj, "o");
    scene.start();
    obj.setActive(false);  // hidden before its first frame
    steps(2);
    EXPECT_THAT(take(), ElementsAre("o:create", "o:enable", "o:disable"));

    obj.setActive(true);
    steps(2);
    EXPECT_THAT(take(), ElementsAre("o:enable", "o:start", "o:update", "o:update"));
}

TEST_F(Events, SetActiveInsideHandlerTakesEffectAtOnce) {
    eng::GameObject a = scene.create("a");
    eng::GameObject b = scene.create("b");
    Probe* pa = probe(a, "a");
    probe(b, "b");
    scene.start();
    engine.step(0.1f);
    take();

    pa->hook = [&](Probe&, const std::string& ev) {
        if (ev == "update") {
            b.setActive(false);
            journal.push_back(std::string("b active: ") + (b.activeInHierarchy() ? "yes" : "no"));
        }
    };
    engine.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("a:update", "b:disable", "b active: no"))
        << "b is hidden at once and gets no update in that frame";
}

TEST_F(Events, HandlerHidingItsOwnObjectStopsTheRestOfTheActivation) {
    eng::GameObject obj = scene.create("obj");
    eng::GameObject child = scene.create("child", obj);
    obj.setActive(false);
    Probe* first = probe(obj, "first");
    probe(obj, "second");
    probe(child, "child");
    scene.start();
    first->hook = [&](Probe&, const std::string& ev) {
        if (ev == "enable") obj.setActive(false);
    };
    obj.setActive(true);
    // Both are created (creation goes before enabling), only the first was enabled.
    EXPECT_THAT(take(), ElementsAre("first:create", "first:enable", "first:disable"));
    EXPECT_FALSE(child.activeInHierarchy());
    first->hook = nullptr;
    obj.setActive(true);
    EXPECT_THAT(take(), ElementsAre("first:enable", "second:create", "second:enable", "child:create",
                                    "child:enable"));
}

TEST_F(Events, ComponentEnableSwitch) {
    eng::GameObject obj = scene.create("obj");
    Probe* p = probe(obj, "o");
    p->setEnabled(false);
    scene.start();
    EXPECT_THAT(take(), ElementsAre("o:create")) << "a disabled component is created, not enabled";
    steps(1);
    EXPECT_THAT(take(), IsEmpty());

    p->setEnabled(true);
    EXPECT_THAT(take(), ElementsAre("o:enable"));
    steps(1);
    EXPECT_THAT(take(), ElementsAre("o:start", "o:update"));

    p->setEnabled(false);
    p->setEnabled(false);
    EXPECT_THAT(take(), ElementsAre("o:disable"));
    EXPECT_FALSE(p->isActiveAndEnabled());
    steps(1);
    EXPECT_THAT(take(), IsEmpty());

    obj.setActive(false);
    p->setEnabled(true);
    EXPECT_THAT(take(), IsEmpty()) << "enabling on a hidden object waits for the object";
    obj.setActive(true);
    EXPECT_THAT(take(), ElementsAre("o:enable"));
}

TEST_F(Events, ComponentAddedDuringFrameStartsAtNextStartPhase) {
    eng::GameObject a = scene.create("a");
    eng::GameObject host = scene.create("host");
    Probe* pa = probe(a, "a");
    scene.start();
    engine.step(0.1f);
    take();

    pa->hook = [&](Probe& self, const std::string& ev) {
        if (ev == "update" && host.components()->empty()) probe(host, "new");
        (void)self;
    };
    engine.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("a:update", "new:create", "new:enable")) << "created at once";
    engine.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("new:start", "a:update", "new:update"));
}

TEST_F(Events, ComponentAddedBetweenFramesStartsInTheNextFrame) {
    eng::GameObject obj = scene.create("obj");
    scene.start();
    engine.step(0.1f);
    probe(obj, "late");
    EXPECT_THAT(take(), ElementsAre("late:create", "late:enable"));
    engine.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("late:start", "late:update"));
}

TEST_F(Events, ComponentOnTemplateOrHiddenObjectIsNotCreated) {
    eng::GameObject tmpl = scene.createTemplate("tmpl");
    eng::GameObject inner = scene.create("inner", tmpl);
    probe(tmpl, "t");
    probe(inner, "i");
    scene.start();
    steps(1);
    EXPECT_FALSE(tmpl.activeInHierarchy());
    EXPECT_FALSE(inner.activeInHierarchy());
    tmpl.setActive(true);
    EXPECT_THAT(take(), IsEmpty()) << "templates are never active in the hierarchy";
}

TEST_F(Events, HandlerDestroyingItsOwnObjectAtOnceIsSafe) {
    eng::GameObject a = scene.create("a");
    eng::GameObject b = scene.create("b");
    Probe* pa = probe(a, "a");
    probe(a, "a2");
    probe(b, "b");
    scene.start();
    engine.step(0.1f);
    take();
    pa->hook = [&](Probe& self, const std::string& ev) {
        if (ev == "update") {
            scene.destroyImmediate(self.gameObject());
            self.counter = 1;  // its memory lasts until the frame ends
        }
    };
    engine.step(0.1f);
    EXPECT_THAT(take(), ElementsAre("a:update", "a:disable", "a2:disable", "a:destroy", "a2:destroy", "b:update"));
    EXPECT_FALSE(a.valid());
}

}  // namespace
}  // namespace enginetest
