// Pointer routing over colliders, ray casts and screen-to-world conversion.
#include "tests/engine/engine_support.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Pointer : public EngineTest {
protected:
    // A 2x2 collider centred at `at`, drawn at `order` (no sprite renderer when order is empty).
    eng::GameObject button(const std::string& name, eng::Vec2 at, std::optional<int> order = std::nullopt,
                           eng::GameObject parent = {}) {
        eng::GameObject g = scene.create(name, parent);
        g.setLocalPosition({at.x, at.y, 0});
        g.addCollider()->size = {2, 2};
        if (order) g.addSprite()->sortingOrder = *order;
        probe(g, name);
        return g;
    }
    void moveTo(eng::Vec2 world) { engine.input().setPointer(screenOf(engine, world)); }
    // Pointer events only; the probes' every-frame entries are left out.
    Journal pointerEvents() {
        Journal out;
        for (auto& line : take())
            if (line.find(":update") == std::string::npos && line.find(":start") == std::string::npos &&
                line.find(":create") == std::string::npos && line.find(":enable") == std::string::npos)
                out.push_back(line);
        return out;
    }
    void click(eng::Vec2 world) {
        moveTo(world);
        engine.input().pressPointer();
        engine.step(0.02f);
        engine.input().releasePointer();
        engine.step(0.02f);
    }
};

TEST_F(Pointer, ScreenToWorldMapsReferencePixelsOntoTheCameraView) {
    struct Case {
        eng::Vec2 screen;
        eng::Vec2 world;
    };
    engine.camera().center = {1, 2};
    engine.camera().height = 10;
    const float halfW = 5 * 16.0f / 9;
    const Case cases[] = {
        {{0, 0}, {1 - halfW, -3}},
        {{640, 360}, {1, 2}},
        {{1280, 720}, {1 + halfW, 7}},
        {{1280, 0}, {1 + halfW, -3}},
        {{320, 540}, {1 - halfW / 2, 4.5f}},
    };
    for (const Case& c : cases) {
        const eng::Vec3 w = engine.screenToWorld(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(w.y, c.world.y, 1e-4) << c.screen.x << "," << c.screen.y;
    }
}

TEST_F(Pointer, PressGoesToTheTopmostCollider) {
    struct Case {
        const char* what;
        std::optional<int> firstOrder, secondOrder;  // `first` comes earlier in the hierarchy
        const char* expected;
    };
    const Case cases[] = {
        {"higher order wins though earlier", 5, 0, "first"},
        {"equal order: later in hierarchy", 2, 2, "second"},
        {"higher order later", 1, 3, "second"},
        {"no sprite counts as order 0", -1, std::nullopt, "second"},
        {"no sprite loses to order 1", 1, std::nullopt, "first"},
    };
    for (const Case& c : cases) {
        RecordingBackend b;
        eng::Engine e(b);
        Journal j;
        auto make = [&](const char* name, eng::Vec2 at, std::optional<int> order) {
            eng::GameObject g = e.scene().create(name);
            g.setLocalPosition({at.x, at.y, 0});
            g.addCollider()->size = {2, 2};
            if (order) g.addSprite()->sortingOrder = *order;
            addProbe(g, name, j);
        };
        make("first", {0, 0}, c.firstOrder);
        make("second", {0.5f, 0}, c.secondOrder);
        e.scene().start();
        EXPECT_EQ(e.raycast({0.2f, 0}).name(), c.expected) << c.what;
        e.input().setPointer(screenOf(e, {0.2f, 0}));
        e.input().pressPointer();
        e.step(0.02f);
        EXPECT_EQ(e.pointerTarget().name(), c.expected) << c.what;
        EXPECT_NE(std::find(j.begin(), j.end(), std::string(c.expected) + ":down"), j.end()) << c.what;
    }
}

// On a touch screen every collider is a finger's size at least: a press just beside a
// small button reaches it, a large one is hit as before, and where two grown targets meet
// the one drawn on top wins. The point ray cast stays exact.
TEST_F(Pointer, ATouchScreenGivesSmallCollidersAFingersSize) {
    eng::GameObject small = scene.create("small");
    small.addCollider()->size = {0.2f, 0.2f};
    small.addSprite()->sortingOrder = 3;
    probe(small, "small");
    eng::GameObject near = scene.create("near");
    near.setLocalPosition({1.2f, 0, 0});
    near.addCollider()->size = {0.2f, 0.2f};
    near.addSprite()->sortingOrder = 4;
    probe(near, "near");
    button("wide", {0, -4});
    scene.start();
    // The camera is 10 units high over 720 px: 1 unit is 72 px; a target of 1 unit.
    struct Case {
        const char* what;
        float minimumPx;
        eng::Vec2 at;
        const char* expected;  // "" for nothing
    };
    const Case cases[] = {
        {"a mouse: beside the small button is nothing", 0, {0.4f, 0.4f}, ""},
        {"a finger: beside it is the button", 72, {0.4f, 0.4f}, "small"},
        {"a finger: too far is still nothing", 72, {0.55f, 0}, ""},
        {"grown targets meet: the one drawn on top", 72, {0.0f, 0}, "small"},
        {"grown targets overlap: higher order wins", 144, {0.6f, 0}, "near"},
        {"a large collider keeps its own size", 72, {0, -4.95f}, "wide"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.input().setMinimumTarget(c.minimumPx);
        moveTo(c.at);
        engine.input().pressPointer();
        engine.step(0.02f);
        EXPECT_EQ(engine.pointerTarget().name(), c.expected);
        engine.input().releasePointer();
        engine.step(0.02f);
        EXPECT_EQ(engine.raycast({0.4f, 0.4f}).name(), "") << "the ray cast is exact";
    }
}

TEST_F(Pointer, ChildDrawnLaterWinsOverItsParentAtEqualOrder) {
    eng::GameObject parent = button("parent", {0, 0}, 0);
    button("child", {0, 0}, 0, parent);
    scene.start();
    EXPECT_EQ(engine.raycast({0, 0}).name(), "child");
}

TEST_F(Pointer, DragAndReleaseGoToThePressedObjectAfterThePointerLeftIt) {
    button("a", {0, 0});
    button("b", {5, 0});
    scene.start();
    moveTo({0, 0});
    engine.step(0.02f);
    take();

    engine.input().pressPointer();
    engine.step(0.02f);
    EXPECT_THAT(pointerEvents(), ElementsAre("a:down"));

    moveTo({5, 0});  // over b now
    engine.step(0.02f);
    EXPECT_THAT(pointerEvents(), ElementsAre("a:exit", "b:enter", "a:drag"));
    EXPECT_NEAR(engine.scene().find("a").get<Probe>()->lastDelta.x, 5, 1e-4);

    moveTo({5, 3});
    engine.step(0.02f);
    engine.step(0.02f);  // no movement: no drag
    EXPECT_THAT(pointerEvents(), ElementsAre("b:exit", "a:drag"));

    engine.input().releasePointer();
    engine.step(0.02f);
    EXPECT_THAT(pointerEvents(), ElementsAre("a:up"));
    EXPECT_FALSE(engine.pointerTarget().valid());
}

TEST_F(Pointer, PressAndReleaseInOneFrame) {
    button("a", {0, 0});
    scene.start();
    moveTo({0, 0});
    engine.input().pressPointer();
    engine.input().releasePointer();
    engine.step(0.02f);
    EXPECT_THAT(pointerEvents(), ElementsAre("a:enter", "a:down", "a:up"));
}

TEST_F(Pointer, EnterAndExitFollowThePointer) {
    button("a", {0, 0});
    button("b", {5, 0});
    scene.start();
    const eng::Vec2 path[] = {{-5, 0}, {0, 0}, {0.5f, 0.5f}, {5, 0}, {8, 4}};
    for (eng::Vec2 p : path) {
        moveTo(p);
        engine.step(0.02f);
    }
    EXPECT_THAT(pointerEvents(), ElementsAre("a:enter", "a:exit", "b:enter", "b:exit"));
}

// Enter and exit follow what is under the pointer, also when the pointer stays still and
// the objects change under it: `a`, drawn above `b` (which lies under the pointer), is
// brought over `b` and taken away again by moving it (itself, its parent, a tween),
// switching, resizing or shifting its collider, showing and hiding it, or drawing it above
// or below `b`. Each change is made between frames (the tween's during one); the changes
// to a collider's fields or drawing order move nothing.
TEST_F(Pointer, UnderAStillPointerObjectsComeAndGo) {
    struct Case {
        const char* what;
        std::function<void(eng::Engine&, eng::GameObject a, bool over)> change;  // a over b, or away
        std::vector<std::string> expected;
    };
    const std::vector<std::string> comesAndGoes = {"b:enter", "b:exit", "a:enter", "a:exit", "b:enter"};
    const Case cases[] = {
        {"moved", [](eng::Engine&, eng::GameObject a, bool over) { a.setLocalPosition({over ? 0.5f : 5, 0, 0}); },
         comesAndGoes},
        {"moved with its parent",
         [](eng::Engine&, eng::GameObject a, bool over) {
             a.setLocalPosition({5, 0, 0});
             a.parent().setLocalPosition({over ? -4.5f : 0, 0, 0});
         },
         comesAndGoes},
        {"moved by a tween",
         [](eng::Engine& e, eng::GameObject a, bool over) {
             if (!e.scene().started()) return a.setLocalPosition({5, 0, 0});
             e.tweens().moveLocal(a, {over ? 0.5f : 5, 0, 0}, 0.01f);
         },
         comesAndGoes},
        {"collider switched", [](eng::Engine&, eng::GameObject a, bool over) { a.collider()->enabled = over; },
         comesAndGoes},
        {"collider grown", [](eng::Engine& e, eng::GameObject a, bool over) {
             if (!e.scene().started()) a.setLocalPosition({5, 0, 0});
             a.collider()->size = {over ? 11.0f : 2, 2};
         },
         comesAndGoes},
        {"collider shifted", [](eng::Engine& e, eng::GameObject a, bool over) {
             if (!e.scene().started()) a.setLocalPosition({5, 0, 0});
             a.collider()->offset = {over ? -4.5f : 0, 0};
         },
         comesAndGoes},
        // A hidden object gets no exit; the pointer is over b again all the same.
        {"shown and hidden", [](eng::Engine&, eng::GameObject a, bool over) { a.setActive(over); },
         {"b:enter", "b:exit", "a:enter", "b:enter"}},
        {"drawn above and below",
         [](eng::Engine&, eng::GameObject a, bool over) { a.sprite()->sortingOrder = over ? 1 : -1; }, comesAndGoes},
    };
    for (const Case& c : cases) {
        RecordingBackend rb;
        eng::Engine e(rb);
        Journal j;
        eng::GameObject b = e.scene().create("b");
        b.addCollider()->size = {2, 2};
        b.addSprite()->sortingOrder = 0;
        addProbe(b, "b", j);
        eng::GameObject holder = e.scene().create("holder");
        eng::GameObject a = e.scene().create("a", holder);
        a.setLocalPosition({0.5f, 0, 0});
        a.addCollider()->size = {2, 2};
        a.addSprite()->sortingOrder = 1;
        addProbe(a, "a", j);
        c.change(e, a, false);
        e.scene().start();
        e.input().setPointer(screenOf(e, {0, 0}));
        auto frames = [&] {
            for (int i = 0; i < 3; ++i) e.step(0.02f);
        };
        frames();
        c.change(e, a, true);
        frames();
        c.change(e, a, false);
        frames();
        Journal events;
        for (const std::string& line : j)
            if (line.ends_with(":enter") || line.ends_with(":exit")) events.push_back(line);
        EXPECT_EQ(events, c.expected) << c.what;
    }
}

TEST_F(Pointer, InactiveOrDisabledCollidersAreSkipped) {
    struct Case {
        const char* what;
        std::function<void(eng::GameObject)> spoil;
    };
    const Case cases[] = {
        {"collider disabled", [](eng::GameObject g) { g.collider()->enabled = false; }},
        {"object hidden", [](eng::GameObject g) { g.setActive(false); }},
        {"parent hidden", [](eng::GameObject g) { g.parent().setActive(false); }},
        {"awaiting destruction", [](eng::GameObject g) { g.scene()->destroy(g); }},
    };
    for (const Case& c : cases) {
        RecordingBackend b;
        eng::Engine e(b);
        Journal j;
        eng::GameObject below = e.scene().create("below");
        below.addCollider()->size = {2, 2};
        addProbe(below, "below", j);
        eng::GameObject holder = e.scene().create("holder");
        eng::GameObject top = e.scene().create("top", holder);
        top.addCollider()->size = {2, 2};
        top.addSprite()->sortingOrder = 10;
        addProbe(top, "top", j);
        e.scene().start();
        ASSERT_EQ(e.raycast({0, 0}), top);
        c.spoil(top);
        EXPECT_EQ(e.raycast({0, 0}), below) << c.what;
        e.input().setPointer(screenOf(e, {0, 0}));
        e.input().pressPointer();
        e.step(0.02f);
        EXPECT_NE(std::find(j.begin(), j.end(), "below:down"), j.end()) << c.what;
        EXPECT_EQ(std::find(j.begin(), j.end(), "top:down"), j.end()) << c.what;
    }
}

TEST_F(Pointer, PressGoesToEveryEnabledComponentOfTheObject) {
    eng::GameObject a = button("a", {0, 0});
    probe(a, "a2")->setEnabled(false);
    probe(a, "a3");
    scene.start();
    click({0, 0});
    EXPECT_THAT(pointerEvents(), ElementsAre("a:enter", "a3:enter", "a:down", "a3:down", "a:up", "a3:up"));
}

TEST_F(Pointer, RotatedColliderUsesItsBoundingBox) {
    eng::GameObject bar = scene.create("bar");
    bar.addCollider()->size = {4, 0.5f};
    bar.setLocalRotation(90);
    scene.start();
    EXPECT_EQ(engine.raycast({0, 1.8f}), bar);
    EXPECT_FALSE(engine.raycast({1.8f, 0}).valid());
}

TEST_F(Pointer, PressedObjectDestroyedBeforeReleaseIsForgotten) {
    eng::GameObject a = button("a", {0, 0});
    scene.start();
    moveTo({0, 0});
    engine.input().pressPointer();
    engine.step(0.02f);
    scene.destroyImmediate(a);
    EXPECT_FALSE(engine.pointerTarget().valid());
    engine.input().releasePointer();
    moveTo({1, 1});
    engine.step(0.02f);
    EXPECT_THAT(pointerEvents(), ElementsAre("a:enter", "a:down", "a:disable", "a:destroy"));
}

// A press belongs to the object it began on: a view that the press's release opens, lying
// under the pointer, never takes that press as one of its own (also when the press went
// down and up in one frame, as a quick tap does), and takes the next one.
TEST_F(Pointer, ThePressThatOpensAViewIsNotAPressInIt) {
    struct Case {
        const char* what;
        bool sameFrame;  // down and up latched in one frame
    };
    for (const Case c : {Case{"a tap within one frame", true}, Case{"down and up in two frames", false}}) {
        SCOPED_TRACE(c.what);
        RecordingBackend b;
        eng::Engine e(b);
        Journal j;
        eng::GameObject opener = e.scene().create("opener");
        opener.addCollider()->size = {2, 2};
        eng::GameObject view = e.scene().create("view");
        view.addCollider()->size = {2, 2};
        view.addSprite()->sortingOrder = 5;
        view.setActive(false);
        Probe* o = addProbe(opener, "opener", j);
        o->hook = [&](Probe&, const std::string& ev) {
            if (ev == "up") view.setActive(true);
        };
        Probe* v = addProbe(view, "view", j);
        uint64_t noted = 0;
        int presses = 0;
        v->hook = [&](Probe& p, const std::string& ev) {
            if (ev == "enable") noted = p.engine().pressSerial();
            if (ev == "update" && p.engine().pressIsNewerThan(noted)) ++presses;
        };
        e.scene().start();
        e.input().setPointer(screenOf(e, {0, 0}));
        e.input().pressPointer();
        if (c.sameFrame) e.input().releasePointer();
        e.step(0.02f);
        if (!c.sameFrame) {
            e.input().releasePointer();
            e.step(0.02f);
        }
        e.step(0.02f);
        ASSERT_TRUE(view.activeInHierarchy());
        EXPECT_EQ(presses, 0) << "the opening press reached the view";
        e.input().pressPointer();
        e.step(0.02f);
        EXPECT_EQ(presses, 1) << "the view's own press";
        e.input().releasePointer();
        e.step(0.02f);
        EXPECT_EQ(presses, 1);
    }
}

}  // namespace
}  // namespace enginetest
