// A complete test scene loads with every part, property and component field set as written,
// object references resolved by path, pictures sized from their files, and templates that
// can be instantiated.
#include <gtest/gtest.h>

#include "platform/loader/scene_loader.h"
#include "tests/loader/loader_support.h"

namespace {

using loader_test::Probe;
using loader_test::scenePath;
using loader_test::TestEngine;

class LoadedScene : public testing::Test {
protected:
    void SetUp() override {
        const auto result = eng::loadScene(t.engine, scenePath("loader"));
        ASSERT_TRUE(result.ok()) << result.report();
    }
    eng::GameObject find(const char* path) { return t.engine.scene().find(path); }
    const eng::SpriteInfo& sprite(eng::Sprite s) {
        const auto* info = t.engine.assets().sprite(s);
        EXPECT_NE(info, nullptr);
        static const eng::SpriteInfo none;
        return info ? *info : none;
    }
    TestEngine t;
};

TEST_F(LoadedScene, SettingsAndRootNameComeFromTheFile) {
    EXPECT_EQ(t.engine.camera().height, 7.2f);
    EXPECT_EQ(t.engine.camera().center, (eng::Vec2{1, -1}));
    EXPECT_EQ(t.engine.camera().referenceResolution, (eng::Vec2{1280, 720}));
    EXPECT_EQ(t.engine.canvasScaler().matchWidthOrHeight, 1.0f);
    EXPECT_EQ(t.engine.scene().root().name(), "SceneRoot");
    EXPECT_FALSE(t.engine.scene().started());
}

TEST_F(LoadedScene, TransformAndFlags) {
    const auto bg = find("Canvas/Bg1");
    ASSERT_TRUE(bg.valid());
    EXPECT_EQ(bg.localPosition(), (eng::Vec3{1, 2, 0}));
    EXPECT_EQ(bg.localScale(), (eng::Vec3{2, 3, 1}));
    EXPECT_FLOAT_EQ(bg.localRotation(), 90);
    EXPECT_TRUE(bg.activeSelf());
    const auto door = find("Canvas/Bg1/door");
    EXPECT_FALSE(door.activeSelf());
    EXPECT_EQ(door.tag(), "Door");  // the first of two siblings named "door"
    EXPECT_EQ(find("Canvas/Label").localPosition(), (eng::Vec3{0, 0, 5}));
    EXPECT_EQ(find("Canvas/Icon").localScale(), (eng::Vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(find("Canvas/Bg1").childCount(), 2);
}

TEST_F(LoadedScene, PicturesAreSizedFromTheirFilesWithTableSettings) {
    const auto* bg = find("Canvas/Bg1").sprite();
    ASSERT_NE(bg, nullptr);
    const auto& wide = sprite(bg->sprite);
    EXPECT_EQ(wide.name, "pics/wide.png");
    EXPECT_EQ(wide.file, scenePath("loader") + "/pics/wide.png");
    EXPECT_EQ(wide.pixelWidth, 200);
    EXPECT_EQ(wide.pixelHeight, 100);
    EXPECT_EQ(wide.pixelsPerUnit, 50);
    EXPECT_EQ(wide.pivot, (eng::Vec2{0, 0}));
    const auto& tall = sprite(find("Canvas/Bg1/door").sprite()->sprite);
    EXPECT_EQ(tall.pixelWidth, 50);
    EXPECT_EQ(tall.pixelHeight, 80);
    EXPECT_EQ(tall.pixelsPerUnit, 100);
    EXPECT_EQ(tall.pivot, (eng::Vec2{0.5f, 0.5f}));
    // One asset per file, however many objects name it.
    EXPECT_EQ(find("Canvas/Icon").image()->sprite, find("Canvas/Window").mask()->sprite);
    EXPECT_EQ(t.engine.assets().sprites().size(), 3u);
}

TEST_F(LoadedScene, SpriteAndCollider) {
    const auto* s = find("Canvas/Bg1").sprite();
    EXPECT_EQ(s->sortingOrder, 3);
    EXPECT_EQ(s->color.r, 1.0f);
    EXPECT_EQ(s->color.g, 0.0f);
    EXPECT_NEAR(s->color.a, 128 / 255.0f, 1e-6);
    EXPECT_TRUE(s->enabled);
    // Collider defaults: the sprite's world size (200 x 100 px at 50 px per unit), centred on
    // the sprite whose pivot is its bottom-left corner.
    const auto* c = find("Canvas/Bg1").collider();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->size, (eng::Vec2{4, 2}));
    EXPECT_EQ(c->offset, (eng::Vec2{2, 1}));
    EXPECT_FALSE(c->isTrigger);

    const auto door = find("Canvas/Bg1/door");
    EXPECT_FALSE(door.sprite()->enabled);
    EXPECT_EQ(door.sprite()->color.a, 0.5f);
    EXPECT_EQ(door.collider()->size, (eng::Vec2{1, 2}));
    EXPECT_EQ(door.collider()->offset, (eng::Vec2{0.5f, 0}));
    EXPECT_TRUE(door.collider()->isTrigger);
    // An image's picture sizes both the image and a collider left to its defaults.
    EXPECT_EQ(find("Canvas/Icon").image()->size, (eng::Vec2{0.64f, 0.32f}));
    EXPECT_EQ(find("Canvas/Icon").collider()->size, (eng::Vec2{0.64f, 0.32f}));
    EXPECT_EQ(find("Canvas/Icon").image()->sortingOrder, 2);
}

TEST_F(LoadedScene, TextMaskParticlesAudio) {
    const auto* text = find("Canvas/Label").text();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Hello");
    EXPECT_EQ(text->fontSize, 0.4f);
    EXPECT_EQ(text->color, (eng::Color{0, 0, 1, 1}));
    EXPECT_EQ(text->align, eng::TextAlign::Left);
    EXPECT_EQ(text->size, (eng::Vec2{3, 1}));
    EXPECT_EQ(text->sortingOrder, 7);

    const auto* mask = find("Canvas/Window").mask();
    EXPECT_EQ(mask->frontSortingOrder, 5);
    EXPECT_EQ(mask->backSortingOrder, 2);

    const auto* fx = find("Canvas/Fx").particles();
    EXPECT_EQ(fx->burstCount, 20);
    EXPECT_EQ(fx->lifetime, 1.5f);
    EXPECT_EQ(fx->speed, 3.0f);
    EXPECT_EQ(fx->size, 0.1f);
    EXPECT_EQ(fx->color, (eng::Color{1, 1, 0, 1}));
    EXPECT_EQ(fx->sortingOrder, 60);
    EXPECT_TRUE(fx->sprite.valid());

    const auto* audio = find("Canvas/Bg1/door").audio();
    ASSERT_NE(audio, nullptr);
    const auto* sound = t.engine.assets().sound(audio->clip);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->name, "snd/click.wav");
    EXPECT_EQ(audio->volume, 0.5f);
    EXPECT_TRUE(audio->loop);
    EXPECT_TRUE(audio->playOnAwake);
    // Parts that are not written are absent.
    EXPECT_EQ(find("Canvas/Label").sprite(), nullptr);
    EXPECT_EQ(find("Canvas/Label").collider(), nullptr);
}

TEST_F(LoadedScene, AnimationKeysAreSortedByTime) {
    const auto* anim = find("Canvas/Anim").animation();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->defaultClip, "pop");
    EXPECT_TRUE(anim->playAutomatically);
    ASSERT_EQ(anim->clips.count("pop"), 1u);
    const auto& clip = anim->clips.at("pop");
    EXPECT_TRUE(clip.loop);
    ASSERT_EQ(clip.keys.size(), 2u);
    EXPECT_EQ(clip.keys[0].time, 0.0f);
    EXPECT_EQ(clip.keys[0].alpha, 0.0f);
    EXPECT_EQ(clip.keys[0].scale, (eng::Vec3{1, 1, 1}));
    EXPECT_EQ(clip.keys[1].time, 0.5f);
    EXPECT_EQ(clip.keys[1].scale, (eng::Vec3{2, 2, 1}));  // a two-value scale keeps z at 1
    EXPECT_FALSE(clip.keys[1].alpha.has_value());
    EXPECT_FALSE(clip.keys[1].position.has_value());
}

TEST_F(LoadedScene, ComponentFieldsAreSetByName) {
    const auto prober = find("Prober");
    auto* p = prober.get<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->enabled());
    EXPECT_EQ(p->count, 7);
    EXPECT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "hi");
    EXPECT_EQ(p->offset, (eng::Vec2{1, 2}));
    EXPECT_EQ(p->target, (eng::Vec3{1, 2, 3}));
    EXPECT_EQ(p->pic, find("Canvas/Bg1").sprite()->sprite);
    ASSERT_NE(t.engine.assets().sound(p->snd), nullptr);
    EXPECT_EQ(t.engine.assets().sound(p->snd)->name, "snd/music.ogg");
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(p->entries.size(), 2u);
    EXPECT_EQ(p->entries[0].name, "a");
    EXPECT_EQ(p->entries[0].value, 1);
    EXPECT_EQ(p->entries[1].name, "b");
    EXPECT_EQ(p->entries[1].value, 0);  // absent members keep their defaults
    EXPECT_FALSE(p->entries[1].obj.valid());
}

TEST_F(LoadedScene, ReferencesResolveByPath) {
    auto* p = find("Prober").get<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->other, find("Canvas/Bg1/door"));
    EXPECT_EQ(p->other.tag(), "Door");  // first wins among siblings of one name
    EXPECT_EQ(p->peer.gameObject(), t.engine.scene().root());
    EXPECT_EQ(p->peer.get(), t.engine.scene().root().get<Probe>());
    ASSERT_EQ(p->list.size(), 3u);
    EXPECT_EQ(p->list[0], find("Canvas"));
    EXPECT_EQ(p->list[1], t.engine.scene().root());
    const auto box = t.engine.scene().findTemplate("Box");
    ASSERT_TRUE(box.valid());
    EXPECT_EQ(p->list[2], box.find("lid"));
    EXPECT_EQ(p->entries[0].obj, find("Canvas/Label"));
    EXPECT_EQ(t.engine.scene().root().get<Probe>()->other, find("Canvas/Bg1/door"));
}

// A component reference in a list, or to an interface that the object's component type
// provides, finds that component.
TEST(ComponentReferences, FindTheComponentTheyName) {
    TestEngine t;
    const auto result = eng::loadSceneFromString(t.engine, R"({"root": {"children": [
        {"name": "A", "components": [{"type": "Probe", "peers": ["B", "A"], "switcher": "B"}]},
        {"name": "B", "components": [{"type": "Probe"}]}]}})", scenePath("loader"));
    ASSERT_TRUE(result.ok()) << result.report();
    const auto* a = t.engine.scene().find("A").get<Probe>();
    const auto* b = t.engine.scene().find("B").get<Probe>();
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->peers.size(), 2u);
    EXPECT_EQ(a->peers[0].get(), b);
    EXPECT_EQ(a->peers[1].get(), a);
    EXPECT_EQ(a->switcher.get(), static_cast<const loader_test::Switchable*>(b));
}

TEST_F(LoadedScene, TemplatesAreDetachedAndInstantiable) {
    const auto box = t.engine.scene().findTemplate("Box");
    ASSERT_TRUE(box.valid());
    EXPECT_EQ(t.engine.scene().templates().size(), 1u);
    EXPECT_FALSE(box.activeInHierarchy());
    EXPECT_EQ(box.find("lid").localPosition(), (eng::Vec3{0, 0.5f, 0}));
    ASSERT_NE(box.get<Probe>(), nullptr);
    EXPECT_EQ(box.get<Probe>()->other, box.find("lid"));

    t.engine.scene().start();
    const auto copy = t.engine.scene().instantiate(box, find("Canvas"));
    ASSERT_TRUE(copy.valid());
    EXPECT_TRUE(copy.activeInHierarchy());
    ASSERT_NE(copy.sprite(), nullptr);
    EXPECT_EQ(copy.sprite()->sprite, box.sprite()->sprite);
    ASSERT_NE(copy.get<Probe>(), nullptr);
    // The copy's reference into its own subtree points at the copy's child.
    EXPECT_EQ(copy.get<Probe>()->other, copy.find("lid"));
    EXPECT_NE(copy.get<Probe>()->other, box.find("lid"));
}

TEST(LoaderDefaults, ObjectsWithoutSettingsGetEngineDefaults) {
    TestEngine t;
    const eng::Camera before = t.engine.camera();
    const auto result = eng::loadSceneFromString(
        t.engine, R"({"root": {"children": [{"name": "A", "collider": {}, "sprite": {}}]}})", scenePath("loader"));
    ASSERT_TRUE(result.ok()) << result.report();
    EXPECT_EQ(t.engine.scene().root().name(), "root");
    EXPECT_EQ(t.engine.camera().height, before.height);
    const auto a = t.engine.scene().find("A");
    EXPECT_TRUE(a.activeSelf());
    EXPECT_EQ(a.localScale(), (eng::Vec3{1, 1, 1}));
    EXPECT_FALSE(a.sprite()->sprite.valid());
    EXPECT_EQ(a.collider()->size, (eng::Vec2{1, 1}));  // no picture to size it
    EXPECT_EQ(a.collider()->offset, (eng::Vec2{0, 0}));
    EXPECT_TRUE(t.engine.assets().sprites().empty());
}

TEST(LoaderDefaults, CommentKeysAndNullReferencesAreAccepted) {
    TestEngine t;
    const auto result = eng::loadSceneFromString(t.engine, R"({
        "//": "a comment",
        "root": {"//note": "x", "components": [{"type": "Probe", "other": null, "pic": null, "//": 1}]}})",
        scenePath("loader"));
    ASSERT_TRUE(result.ok()) << result.report();
    auto* p = t.engine.scene().root().get<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->other.valid());
    EXPECT_FALSE(p->pic.valid());
}

}  // namespace
