// The frame's draw list: what is drawn, in which order, where, and under which masks.
#include "platform/limits.h"
#include "platform/null_backend.h"
#include "tests/engine/engine_support.h"

namespace enginetest {
namespace {

class Drawing : public EngineTest {
protected:
    eng::GameObject sprite(const std::string& name, int order, eng::GameObject parent = {}) {
        eng::GameObject g = scene.create(name, parent);
        auto* r = g.addSprite();
        r->sprite = makeSprite(engine, name);
        r->sortingOrder = order;
        return g;
    }
    // The asset names of the sprite items, in drawing order.
    std::vector<std::string> names(const eng::DrawList& list) {
        std::vector<std::string> out;
        for (const auto& item : list.items)
            out.push_back(item.kind == eng::DrawItem::Kind::Text ? "text:" + item.text
                                                                  : engine.assets().sprite(item.sprite)->name);
        return out;
    }
};

TEST_F(Drawing, SortingOrderThenDepthFirstHierarchyOrder) {
    eng::GameObject a = sprite("a", 1);
    sprite("a_child", 1, a);
    sprite("a_child_low", -2, a);
    sprite("b", 0);
    sprite("c", 1);
    sprite("d", 0);
    scene.start();
    EXPECT_THAT(names(engine.buildDrawList()), ::testing::ElementsAre("a_child_low", "b", "d", "a", "a_child", "c"));
}

// The drawing order is worked out again whenever an order, the hierarchy or what is shown
// changed since the last frame, and kept otherwise.
TEST_F(Drawing, TheOrderFollowsEveryChangeFromFrameToFrame) {
    eng::GameObject a = sprite("a", 1);
    eng::GameObject b = sprite("b", 2);
    eng::GameObject c = sprite("c", 3);
    scene.start();
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> order;
    };
    const Step steps[] = {
        {"as made", [] {}, {"a", "b", "c"}},
        {"unchanged", [] {}, {"a", "b", "c"}},
        {"an order raised", [&] { a.sprite()->sortingOrder = 5; }, {"b", "c", "a"}},
        {"a new sibling place at equal order", [&] { b.sprite()->sortingOrder = 3; c.setSiblingIndex(0); }, {"c", "b", "a"}},
        {"one hidden", [&] { b.setActive(false); }, {"c", "a"}},
        {"shown again", [&] { b.setActive(true); }, {"c", "b", "a"}},
        {"a new parent", [&] { c.setParent(b); }, {"b", "c", "a"}},
        {"a picture switched off", [&] { a.sprite()->enabled = false; }, {"b", "c"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        engine.step(0.02f);
        EXPECT_EQ(names(engine.buildDrawList()), step.order);
    }
}

TEST_F(Drawing, OnlyVisibleSpritesAreDrawn) {
    sprite("shown", 0);
    sprite("renderer_off", 0).sprite()->enabled = false;
    sprite("hidden", 0).setActive(false);
    eng::GameObject parent = sprite("hidden_parent", 0);
    sprite("under_hidden", 0, parent);
    parent.setActive(false);
    scene.create("no_picture").addSprite();
    scene.createTemplate("tmpl").addSprite()->sprite = makeSprite(engine, "template");
    scene.start();
    EXPECT_THAT(names(engine.buildDrawList()), ::testing::ElementsAre("shown"));
}

TEST_F(Drawing, SpriteTransformMapsTheUnitSquareThroughPivotAndWorldMatrix) {
    struct Case {
        const char* what;
        eng::Vec2 pivot;
        float rotation;
        eng::Vec2 origin, corner;  // world images of (0, 0) and (1, 1)
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, 0, {0, 0.5f}, {2, 1.5f}},
        {"bottom-left pivot", {0, 0}, 0, {1, 1}, {3, 2}},
        {"centred, quarter turn", {0.5f, 0.5f}, 90, {1.5f, 0}, {0.5f, 2}},
    };
    for (const Case& c : cases) {
        RecordingBackend b;
        eng::Engine e(b);
        eng::SpriteInfo info;
        info.name = "s";
        info.pixelWidth = 200;
        info.pixelHeight = 100;
        info.pivot = c.pivot;
        eng::GameObject g = e.scene().create("g");
        g.addSprite()->sprite = e.assets().addSprite(info);
        g.sprite()->color = {1, 0.5f, 0.25f, 0.4f};
        g.setLocalPosition({1, 1, 0});
        g.setLocalRotation(c.rotation);
        e.scene().start();
        const eng::DrawList list = e.buildDrawList();
        ASSERT_EQ(list.items.size(), 1u) << c.what;
        const eng::Affine2& m = list.items[0].transform;
        EXPECT_NEAR(m.apply({0, 0}).x, c.origin.x, 1e-4) << c.what;
        EXPECT_NEAR(m.apply({0, 0}).y, c.origin.y, 1e-4) << c.what;
        EXPECT_NEAR(m.apply({1, 1}).x, c.corner.x, 1e-4) << c.what;
        EXPECT_NEAR(m.apply({1, 1}).y, c.corner.y, 1e-4) << c.what;
        EXPECT_EQ(list.items[0].color.a, 0.4f) << c.what;
    }
}

TEST_F(Drawing, MasksClipItemsWhoseOrderIsInTheirRange) {
    auto mask = [&](const std::string& name, int back, int front) {
        eng::GameObject g = scene.create(name);
        auto* m = g.addMask();
        m->sprite = makeSprite(engine, name);
        m->backSortingOrder = back;
        m->frontSortingOrder = front;
        return g;
    };
    mask("m0", -1, 1);
    mask("m1", 0, 5);
    mask("off", -100, 100).mask()->enabled = false;
    mask("hidden", -100, 100).setActive(false);
    struct Case {
        int order;
        std::vector<int> masks;
    };
    const Case cases[] = {{-1, {}}, {0, {0}}, {1, {0, 1}}, {3, {1}}, {5, {1}}, {6, {}}};
    for (const Case& c : cases) sprite("s" + std::to_string(c.order), c.order);
    scene.start();
    const eng::DrawList list = engine.buildDrawList();
    ASSERT_EQ(list.masks.size(), 2u);
    EXPECT_EQ(list.masks[0].backSortingOrder, -1);
    EXPECT_EQ(list.masks[1].frontSortingOrder, 5);
    ASSERT_EQ(list.items.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(list.items[i].sortingOrder, cases[i].order);
        EXPECT_EQ(list.items[i].masks, cases[i].masks) << "order " << cases[i].order;
    }
}

TEST_F(Drawing, TextAndImagesShareTheList) {
    eng::GameObject panel = scene.create("panel");
    panel.setLocalScale({2, 3, 1});
    eng::GameObject label = scene.create("label", panel);
    auto* t = label.addText();
    t->text = "Score";
    t->fontSize = 0.5f;
    t->align = eng::TextAlign::Right;
    t->size = {4, 1};
    t->sortingOrder = 7;
    t->color = {0, 0, 0, 0.5f};
    eng::GameObject pic = scene.create("pic");
    auto* im = pic.addImage();
    im->sprite = makeSprite(engine, "img");
    im->size = {2, 2};
    im->sortingOrder = 3;
    sprite("back", 0);
    scene.start();

    const eng::DrawList list = engine.buildDrawList();
    EXPECT_THAT(names(list), ::testing::ElementsAre("back", "img", "text:Score"));
    const eng::DrawItem& text = list.items[2];
    EXPECT_NEAR(text.fontSize, 1.5f, 1e-5) << "font size follows the world scale on y";
    EXPECT_EQ(text.align, eng::TextAlign::Right);
    EXPECT_EQ(text.color.a, 0.5f);
    // The text box is 4x1 centred on the object, under the parent's scale: 8x3.
    EXPECT_NEAR(text.transform.apply({0, 0}).x, -4, 1e-5);
    EXPECT_NEAR(text.transform.apply({1, 1}).y, 1.5f, 1e-5);
    EXPECT_NEAR(list.items[1].transform.apply({1, 1}).x, 1, 1e-5);
}

// The parts of one object at the same sorting order draw sprite, image, text, then its
// particles, whatever order they were added in, in a list asked for and in the frame on
// screen, before and after the frame is sorted again.
TEST_F(Drawing, OneObjectsPartsOfEqualOrderDrawSpriteImageTextParticles) {
    eng::GameObject o = scene.create("all");
    auto* ps = o.addParticles();
    ps->sprite = makeSprite(engine, "spark");
    ps->sortingOrder = 0;
    ps->burstCount = 2;
    ps->lifetime = 10;
    o.addText()->text = "label";
    o.addImage()->sprite = makeSprite(engine, "img");
    o.addSprite()->sprite = makeSprite(engine, "spr");
    scene.start();
    engine.playParticles(o, {0, 0, 0});
    const std::vector<std::string> expected{"spr", "img", "text:label", "spark", "spark"};
    EXPECT_EQ(names(engine.buildDrawList()), expected);
    engine.step(0.02f);
    EXPECT_EQ(names(backend.lastFrame), expected);
    sprite("later", 0);  // a new entry: the frame on screen is sorted again
    engine.step(0.02f);
    std::vector<std::string> withLater = expected;
    withLater.push_back("later");
    EXPECT_EQ(names(backend.lastFrame), withLater);
}

// The game steps every frame, but a frame that would draw the same as the one presented
// last is not handed to the backend again; any change of what is drawn is.
TEST_F(Drawing, StepPresentsOnlyFramesThatChanged) {
    eng::GameObject a = sprite("a", 0);
    eng::GameObject label = scene.create("label");
    label.addText()->text = "one";
    scene.start();
    int updates = 0;
    Probe* p = probe(a, "a");
    p->hook = [&](Probe&, const std::string& ev) { updates += ev == "update"; };
    engine.step(0.02f);
    ASSERT_EQ(backend.presents, 1);
    ASSERT_EQ(backend.lastFrame.items.size(), 2u);
    EXPECT_EQ(backend.lastFrame.camera.height, engine.camera().height);

    struct Change {
        const char* what;
        std::function<void()> change;  // empty: nothing changes
        bool presented;
    };
    const Change changes[] = {
        {"nothing", {}, false},
        {"nothing again", {}, false},
        {"a move", [&] { a.setLocalPosition({1, 0, 0}); }, true},
        {"the same place again", [&] { a.setLocalPosition({1, 0, 0}); }, false},
        {"a fade", [&] { a.sprite()->color.a = 0.5f; }, true},
        {"a new picture", [&] { a.sprite()->sprite = makeSprite(engine, "b"); }, true},
        {"a text", [&] { label.text()->text = "two"; }, true},
        {"a sorting order", [&] { a.sprite()->sortingOrder = 4; }, true},
        {"a hidden object", [&] { label.setActive(false); }, true},
        {"the camera", [&] { engine.camera().height += 1; }, true},
        {"a step with nothing new", {}, false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const int before = backend.presents, updatesBefore = updates;
        if (c.change) c.change();
        engine.step(0.02f);
        EXPECT_EQ(backend.presents, before + (c.presented ? 1 : 0));
        // The frame on screen, brought up to date in place, draws what a list built whole does.
        EXPECT_EQ(backend.lastFrame, engine.buildDrawList());
        EXPECT_EQ(updates, updatesBefore + 1) << "the game steps every frame";
    }
    EXPECT_EQ(engine.framesPresented(), uint64_t(backend.presents));
}

// A transition changes only what is drawn: the frame before it is laid over the next ones
// with a falling alpha, and the zoomed band grows from its rectangle to its place, for the
// transition's time; the objects keep their state throughout.
TEST_F(Drawing, TransitionsLayThePreviousFrameOverAndZoomABand) {
    eng::GameObject room = sprite("room", 0);
    eng::GameObject view = sprite("view", 30);
    sprite("column", 50);
    view.setActive(false);
    scene.start();
    engine.step(0.05f);
    const eng::DrawList before = backend.lastFrame;
    const eng::Affine2 viewPlace = [&] {
        view.setActive(true);
        const eng::DrawList l = engine.buildDrawList();
        view.setActive(false);
        return l.items[1].transform;
    }();

    room.setActive(false);
    view.setActive(true);
    const eng::Rect spot{{1, 1}, {2, 1.5f}};  // a hot spot, world units
    engine.startTransition({0.2f, spot, 30, 45});
    ASSERT_TRUE(engine.transitionRunning());
    struct Step {
        float alpha;  // of the previous frame
        bool zoomed;
    };
    for (const Step& expect : {Step{0.75f, true}, Step{0.5f, true}, Step{0.25f, true}}) {
        engine.step(0.05f);
        const eng::DrawList& f = backend.lastFrame;
        ASSERT_NE(f.previous, nullptr);
        EXPECT_THAT(names(*f.previous), ::testing::ElementsAre("room", "column"));
        EXPECT_EQ(f.previous->items[0].transform.tx, before.items[0].transform.tx);
        EXPECT_NEAR(f.previousAlpha, expect.alpha, 1e-4);
        ASSERT_THAT(names(f), ::testing::ElementsAre("view", "column"));
        // The view is smaller than its place and lies towards the spot; the column is where it was.
        EXPECT_LT(f.items[0].transform.a, viewPlace.a);
        EXPECT_EQ(f.items[1].transform.a, before.items[1].transform.a);
        EXPECT_EQ(f.items[1].transform.tx, before.items[1].transform.tx);
        EXPECT_EQ(view.localScale(), (eng::Vec3{1, 1, 1}));
        EXPECT_FALSE(room.activeSelf());
    }
    engine.step(0.05f);
    EXPECT_EQ(backend.lastFrame.previous, nullptr);
    EXPECT_FALSE(engine.transitionRunning());
    EXPECT_EQ(backend.lastFrame.items[0].transform.a, viewPlace.a);
    EXPECT_EQ(backend.lastFrame.items[0].transform.tx, viewPlace.tx);

    // A plain cross-fade zooms nothing; no seconds stops a transition at once.
    engine.startTransition({0.2f, std::nullopt, 0, 0});
    engine.step(0.05f);
    EXPECT_EQ(backend.lastFrame.items[0].transform.a, viewPlace.a);
    EXPECT_NEAR(backend.lastFrame.previousAlpha, 0.75f, 1e-4);
    engine.startTransition({0, std::nullopt, 0, 0});
    engine.step(0.05f);
    EXPECT_EQ(backend.lastFrame.previous, nullptr);
}

TEST_F(Drawing, ParticlesBurstMoveAndExpire) {
    eng::GameObject fx = scene.create("fx");
    auto* ps = fx.addParticles();
    ps->burstCount = 5;
    ps->lifetime = 0.5f;
    ps->speed = 2;
    ps->sortingOrder = 9;
    ps->size = 0.2f;
    scene.start();
    engine.playParticles(fx, {1, 1, 0});
    ASSERT_EQ(ps->particles.size(), 5u);
    engine.step(0.1f);
    const eng::DrawList list = engine.buildDrawList();
    ASSERT_EQ(list.items.size(), 5u);
    for (const auto& item : list.items) {
        EXPECT_EQ(item.sortingOrder, 9);
        const eng::Vec2 centre = item.transform.apply({0.5f, 0.5f});
        const float dist = std::hypot(centre.x - 1, centre.y - 1);
        EXPECT_GT(dist, 0.1f * 2 * 0.5f - 1e-4) << "moved outwards at half speed or more";
        EXPECT_LE(dist, 0.1f * 2 + 1e-4);
        EXPECT_LT(item.color.a, 1.0f) << "fading";
    }
    steps(5, 0.1f);
    EXPECT_TRUE(ps->particles.empty()) << "gone after their lifetime";
    engine.playParticles(scene.create("plain"), {0, 0, 0});
    EXPECT_TRUE(engine.log().contains("no particle system"));
}

// Text set at run time is cut to the loader's bound before it is drawn, on a whole
// character, and the cut is logged once with the object's path.
TEST_F(Drawing, LongTextSetAtRunTimeIsCutWithADebugLine) {
    eng::GameObject panel = scene.create("panel");
    auto* t = scene.create("label", panel).addText();
    scene.start();
    std::string euros;
    for (int i = 0; i < 2000; ++i) euros += "\xE2\x82\xAC";  // 6000 bytes of three-byte characters
    t->text = euros;
    engine.step(0.02f);
    ASSERT_EQ(backend.lastFrame.items.size(), 1u);
    EXPECT_EQ(t->text.size(), 4095u) << "cut before the character that would not fit whole";
    EXPECT_EQ(t->text, euros.substr(0, 4095));
    EXPECT_EQ(backend.lastFrame.items[0].text, t->text);
    EXPECT_TRUE(engine.log().contains("text of panel/label cut to 4095 bytes: it had 6000, more than the limit of 4096"));
    const size_t lines = engine.log().lines().size();
    engine.step(0.02f);
    EXPECT_EQ(engine.log().lines().size(), lines) << "logged once";

    t->text = std::string(eng::kMaxTextBytes, 'x');  // at the limit: kept whole
    engine.step(0.02f);
    EXPECT_EQ(t->text.size(), eng::kMaxTextBytes);
    EXPECT_EQ(engine.log().lines().size(), lines);
}

TEST_F(Drawing, AParticleCountSetAtRunTimeIsHeldToTheBounds) {
    eng::GameObject fx = scene.create("fx");
    auto* ps = fx.addParticles();
    ps->burstCount = 50000000;
    ps->lifetime = 10;
    scene.start();
    engine.playParticles(fx, {0, 0, 0});
    EXPECT_EQ(ps->particles.size(), size_t(eng::kMaxParticleBurst));
    for (int i = 0; i < 20; ++i) engine.playParticles(fx, {0, 0, 0});
    EXPECT_EQ(ps->particles.size(), size_t(eng::kMaxLiveParticles));
}

}  // namespace
}  // namespace enginetest

// On a phone's screen (the phone flavour, or any touch screen) a text is drawn at least at
// the size that makes its digits 12 CSS px high when the picture is 390 CSS px high, grown by
// at most twice its size; elsewhere, and for texts already large enough, as the scene gives it.
class PhoneBackend : public eng::NullBackend {
public:
    PhoneBackend(eng::PlatformKind kind, bool touch) : kind_(kind), touch_(touch) {}
    eng::PlatformKind platform() const override { return kind_; }
    bool touchScreen() const override { return touch_; }

private:
    eng::PlatformKind kind_;
    bool touch_;
};

TEST(PhoneText, SmallTextsGrowToAPhonesSmallestReadableSize) {
    // 12 CSS px of digit at 390 CSS px high: 12 / 0.729 em, in world units of a 10-unit-high camera.
    const float floor = 12 / 0.729f * 720 / 390 * 10 / 720;
    struct Case {
        const char* what;
        eng::PlatformKind kind;
        bool touch;
        float size, drawn;
    };
    const Case cases[] = {
        {"desktop", eng::PlatformKind::Desktop, false, 0.2f, 0.2f},
        {"web with a mouse", eng::PlatformKind::Web, false, 0.2f, 0.2f},
        {"phone flavour", eng::PlatformKind::Android, false, 0.3f, floor},
        {"web on a touch screen", eng::PlatformKind::Web, true, 0.3f, floor},
        {"already large enough", eng::PlatformKind::Android, false, 0.5f, 0.5f},
        {"shrunk with its panel: twice its size", eng::PlatformKind::Android, false, 0.1f, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhoneBackend backend(c.kind, c.touch);
        eng::Engine engine(backend);
        eng::GameObject label = engine.scene().create("label");
        label.addText()->text = "1234";
        label.text()->fontSize = c.size;
        engine.scene().start();
        const eng::DrawList list = engine.buildDrawList();
        ASSERT_EQ(list.items.size(), 1u);
        EXPECT_NEAR(list.items[0].fontSize, c.drawn, 1e-4);
    }
}
