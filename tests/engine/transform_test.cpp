// Hierarchy, paths and transforms.
#include <functional>

#include "tests/engine/engine_support.h"

namespace enginetest {
namespace {

using Transform = EngineTest;

constexpr float kEps = 1e-4f;

void expectNear(eng::Vec3 got, eng::Vec3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, kEps) << what;
    EXPECT_NEAR(got.y, want.y, kEps) << what;
    EXPECT_NEAR(got.z, want.z, kEps) << what;
}

TEST_F(Transform, WorldPositionThroughParentChain) {
    struct Case {
        const char* what;
        eng::Vec3 parentPos;
        float parentRot;
        eng::Vec3 parentScale;
        eng::Vec3 childLocal;
        eng::Vec3 expected;
    };
    const Case cases[] = {
        {"identity parent", {0, 0, 0}, 0, {1, 1, 1}, {1, 2, 3}, {1, 2, 3}},
        {"translated", {1, 2, 1}, 0, {1, 1, 1}, {1, 0, 2}, {2, 2, 3}},
        {"rotated 90 and scaled", {1, 2, 0}, 90, {2, 2, 1}, {1, 0, 0}, {1, 4, 0}},
        {"scale before rotation", {0, 0, 0}, 90, {2, 1, 1}, {1, 1, 0}, {-1, 2, 0}},
        {"mirrored", {0, 0, 0}, 0, {-1, 1, 1}, {2, 1, 0}, {-2, 1, 0}},
    };
    for (const Case& c : cases) {
        eng::GameObject parent = scene.create("p");
        parent.setLocalPosition(c.parentPos);
        parent.setLocalRotation(c.parentRot);
        parent.setLocalScale(c.parentScale);
        eng::GameObject child = scene.create("c", parent);
        child.setLocalPosition(c.childLocal);
        expectNear(child.position(), c.expected, c.what);

        // setPosition is the inverse: the same world point gives back the local one.
        child.setLocalPosition({});
        child.setPosition(c.expected);
        expectNear(child.localPosition(), c.childLocal, std::string(c.what) + " (setPosition)");
    }
}

// The frame's world transforms are worked out again only for what moved: each way of
// writing a local transform marks its object, so the object and everything under it follow
// in the next frame, and what did not move keeps its transform.
TEST_F(Transform, TheFramesWorldTransformsFollowEveryWayOfMoving) {
    struct Case {
        const char* what;
        std::function<void(eng::Engine&, eng::GameObject)> move;
    };
    const Case cases[] = {
        {"setLocalPosition", [](eng::Engine&, eng::GameObject o) { o.setLocalPosition({3, 1, 0}); }},
        {"setLocalScale", [](eng::Engine&, eng::GameObject o) { o.setLocalScale({2, 3, 1}); }},
        {"setLocalRotation", [](eng::Engine&, eng::GameObject o) { o.setLocalRotation(30); }},
        {"setPosition", [](eng::Engine&, eng::GameObject o) { o.setPosition({-2, 4, 0}); }},
        {"a tween", [](eng::Engine& e, eng::GameObject o) { e.tweens().moveLocal(o, {5, 5, 0}, 0.05f); }},
        {"a turning tween", [](eng::Engine& e, eng::GameObject o) { e.tweens().rotate(o, 90, 0.05f); }},
        {"an animation clip", [](eng::Engine&, eng::GameObject o) {
             eng::Animation* a = o.addAnimation();
             eng::Keyframe k0, k1;
             k0.time = 0;
             k0.position = eng::Vec3{0, 0, 0};
             k1.time = 0.05f;
             k1.position = eng::Vec3{1, 7, 0};
             a->clips["go"].keys = {k0, k1};
             a->play("go");
         }},
    };
    scene.start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::GameObject root = scene.create(std::string("root ") + c.what);
        eng::GameObject parent = scene.create("parent", root);
        parent.setLocalPosition({1, 2, 0});
        eng::GameObject child = scene.create("child", parent);
        child.setLocalPosition({0.5f, 0, 0});
        child.setLocalRotation(10);
        eng::GameObject still = scene.create("still", root);
        still.setLocalPosition({-1, -1, 0});
        steps(1);
        c.move(engine, parent);
        steps(2);
        const std::vector<eng::ActiveObject>& active = scene.activeObjects();
        auto worldOf = [&](eng::GameObject o) {
            for (const eng::ActiveObject& a : active)
                if (a.id == o.id()) return a.world;
            ADD_FAILURE() << o.path() << " is not in the active list";
            return eng::Affine2{};
        };
        for (eng::GameObject o : {parent, child, still}) {
            const eng::Affine2 got = worldOf(o), want = o.worldMatrix();
            for (auto [g, w] : {std::pair{got.a, want.a}, {got.b, want.b}, {got.c, want.c}, {got.d, want.d},
                                {got.tx, want.tx}, {got.ty, want.ty}})
                EXPECT_NEAR(g, w, kEps) << o.path();
        }
        scene.destroy(root);
        steps(1);
    }
}

TEST_F(Transform, GrandchildThroughTwoRotatedScaledLevels) {
    eng::GameObject a = scene.create("a");
    a.setLocalRotation(90);
    a.setLocalScale({2, 2, 1});
    eng::GameObject b = scene.create("b", a);
    b.setLocalPosition({1, 0, 0});
    b.setLocalRotation(-90);
    eng::GameObject c = scene.create("c", b);
    c.setLocalPosition({1, 0, 0});
    // b sits at (0, 2) facing along x again, with scale 2: c is 2 units to its right.
    expectNear(c.position(), {2, 2, 0}, "grandchild");
    EXPECT_NEAR(c.worldRotation(), 0, kEps);
    const eng::Affine2 m = c.worldMatrix();
    EXPECT_NEAR(m.a, 2, kEps);
    EXPECT_NEAR(m.d, 2, kEps);
}

TEST_F(Transform, RotationReadsBackInZeroTo360) {
    struct Case {
        float set, read;
    };
    const Case cases[] = {{-45, 315}, {720, 0}, {450, 90}, {0, 0}, {359.5f, 359.5f}, {-360, 0}};
    eng::GameObject g = scene.create("g");
    for (const Case& c : cases) {
        g.setLocalRotation(c.set);
        EXPECT_NEAR(g.localRotation(), c.read, kEps) << c.set;
    }
}

TEST_F(Transform, SetParentKeepingWorldPosition) {
    eng::GameObject from = scene.create("from");
    from.setLocalPosition({3, 1, 0});
    eng::GameObject to = scene.create("to");
    to.setLocalPosition({-1, 2, 0});
    to.setLocalRotation(90);
    to.setLocalScale({2, 2, 1});
    eng::GameObject g = scene.create("g", from);
    g.setLocalPosition({1, 1, 0});
    g.setLocalRotation(30);
    const eng::Vec3 world = g.position();

    g.setParent(to, true);
    expectNear(g.position(), world, "kept");
    EXPECT_NEAR(g.worldRotation(), 30, kEps);
    EXPECT_NEAR(g.localScale().x, 0.5f, kEps);

    g.setParent(from, false);
    expectNear(g.position(), g.localPosition() + eng::Vec3{3, 1, 0}, "local kept");
}

TEST_F(Transform, CollidersAndSpritesBoundAsAxisAlignedBoxes) {
    struct Case {
        const char* what;
        float rotation;
        eng::Vec3 scale;
        eng::Vec2 expectedSize;
    };
    const float diag = 3 / std::sqrt(2.0f);
    const Case cases[] = {
        {"plain", 0, {1, 1, 1}, {2, 1}},
        {"quarter turn", 90, {1, 1, 1}, {1, 2}},
        {"eighth turn", 45, {1, 1, 1}, {diag, diag}},
        {"scaled", 0, {2, 3, 1}, {4, 3}},
    };
    for (const Case& c : cases) {
        eng::GameObject g = scene.create("g");
        g.setLocalPosition({1, 1, 0});
        g.setLocalRotation(c.rotation);
        g.setLocalScale(c.scale);
        g.addCollider()->size = {2, 1};
        g.addSprite()->sprite = makeSprite(engine, "s", 200, 100);
        for (const eng::Rect& r : {g.colliderBounds(), g.spriteBounds()}) {
            EXPECT_NEAR(r.size().x, c.expectedSize.x, kEps) << c.what;
            EXPECT_NEAR(r.size().y, c.expectedSize.y, kEps) << c.what;
            EXPECT_NEAR(r.center().x, 1, kEps) << c.what;
            EXPECT_NEAR(r.center().y, 1, kEps) << c.what;
        }
    }
}

TEST_F(Transform, ColliderOffsetMovesWithTheObject) {
    eng::GameObject g = scene.create("g");
    g.setLocalRotation(90);
    auto* c = g.addCollider();
    c->offset = {1, 0};
    const eng::Vec2 centre = g.colliderBounds().center();
    EXPECT_NEAR(centre.x, 0, kEps);
    EXPECT_NEAR(centre.y, 1, kEps);
}

TEST_F(Transform, PathsAndLookup) {
    eng::GameObject canvas = scene.create("Canvas");
    eng::GameObject inv = scene.create("inventory", canvas);
    eng::GameObject arrow = scene.create("left_arw", inv);
    arrow.setActive(false);
    EXPECT_EQ(arrow.path(), "Canvas/inventory/left_arw");
    EXPECT_EQ(scene.root().path(), "");
    EXPECT_EQ(scene.find("Canvas/inventory/left_arw"), arrow) << "hidden objects are found too";
    EXPECT_EQ(canvas.find("inventory/left_arw"), arrow);
    EXPECT_EQ(scene.find(""), scene.root());
    EXPECT_FALSE(canvas.find("inventory/right_arw").valid());
    EXPECT_FALSE(canvas.find("missing/left_arw").valid());
    EXPECT_TRUE(arrow.isChildOf(canvas));
    EXPECT_TRUE(arrow.isChildOf(arrow));
    EXPECT_FALSE(canvas.isChildOf(arrow));
    EXPECT_EQ(arrow.root(), scene.root());

    eng::GameObject t = scene.createTemplate("tmpl");
    eng::GameObject part = scene.create("part", t);
    EXPECT_EQ(part.path(), "tmpl/part");
    EXPECT_EQ(part.root(), t);
    EXPECT_EQ(scene.findTemplate("tmpl"), t);
    EXPECT_FALSE(scene.find("tmpl").valid()) << "templates are not in the hierarchy";
}

TEST_F(Transform, SiblingIndexReordersChildren) {
    eng::GameObject p = scene.create("p");
    std::vector<eng::GameObject> kids;
    for (const char* n : {"a", "b", "c", "d"}) kids.push_back(scene.create(n, p));
    kids[3].setSiblingIndex(0);
    kids[0].setSiblingIndex(99);
    std::string order;
    for (int i = 0; i < p.childCount(); ++i) order += p.child(i).name();
    EXPECT_EQ(order, "dbca");
    EXPECT_EQ(kids[1].siblingIndex(), 1);
    EXPECT_EQ(kids[0].siblingIndex(), 3);
}

TEST_F(Transform, ParentCannotMoveUnderItsOwnChild) {
    eng::GameObject a = scene.create("a");
    eng::GameObject b = scene.create("b", a);
    a.setParent(b);
    EXPECT_EQ(b.parent(), a);
    EXPECT_EQ(a.parent(), scene.root());
    EXPECT_TRUE(engine.log().contains("descendant"));
}

TEST_F(Transform, ReparentingUpdatesActivity) {
    eng::GameObject hidden = scene.create("hidden");
    hidden.setActive(false);
    eng::GameObject g = scene.create("g");
    probe(g, "g");
    scene.start();
    take();
    g.setParent(hidden);
    EXPECT_FALSE(g.activeInHierarchy());
    g.setParent(scene.root());
    EXPECT_TRUE(g.activeInHierarchy());
    EXPECT_THAT(take(), ::testing::ElementsAre("g:disable", "g:enable"));
}

}  // namespace
}  // namespace enginetest
