// The debug overlay's hands, without a window: while it is on, a drag on an object writes its
// new position into the scene file the loader read it from, a drag on a collider's corner its
// size, only those numbers changed; undo puts the file back; off, the game gets every press.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/loader/scene_loader.h"
#include "platform/null_backend.h"
#include "platform/sdl/debug_overlay.h"

namespace debug_overlay_test {

namespace fs = std::filesystem;

// A hot spot 2 x 2 at x = 1, written over several lines with a comment key beside it.
const std::string kScene = R"({"root": {"children": [
  {"name": "wall"},
  {"name": "spot",
   "//": "the drawer's hot spot; \"position\": [9, 9] is not it",
   "position": [1.0, 0.0],
   "collider": {"size": [2, 2]},
   "children": [{"name": "inner", "position": [5, 5]}]}
]}}
)";

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DebugOverlayHands : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/overlay-test-XXXXXX";
        ASSERT_TRUE(::mkdtemp(pattern));
        dir = pattern;
        file = dir / "scene.json";
        std::ofstream(file, std::ios::binary) << kScene;
        const eng::LoadResult loaded = eng::loadScene(engine, dir.string(), &sources);
        ASSERT_TRUE(loaded.ok()) << loaded.report();
        engine.scene().start();
        engine.step(1.0f / 60);
    }
    void TearDown() override { fs::remove_all(dir); }

    eng::desktop::OverlayHooks hooks(bool knowsSources = true) {
        eng::desktop::OverlayHooks h;
        if (knowsSources)
            h.source = [this](eng::GameObject o) -> std::optional<eng::desktop::PlacedIn> {
                for (const eng::ObjectSource& s : sources)
                    if (s.object == o) return eng::desktop::PlacedIn{s.file, s.line};
                return std::nullopt;
            };
        return h;
    }
    // A world point as the overlay gets it: reference pixels from the bottom left.
    eng::Vec2 screen(eng::Vec2 world) {
        const eng::Rect view = engine.camera().viewRect();
        const eng::Vec2 ref = engine.camera().referenceResolution;
        return {(world.x - view.min.x) / view.size().x * ref.x, (world.y - view.min.y) / view.size().y * ref.y};
    }
    void dragWorld(eng::desktop::DebugOverlay& o, eng::Vec2 from, eng::Vec2 to) {
        EXPECT_TRUE(o.press(engine, screen(from)));
        o.move(engine, screen({(from.x + to.x) / 2, (from.y + to.y) / 2}));  // false with nothing dragged
        EXPECT_TRUE(o.release(engine, screen(to)));
    }
    std::string logText() {
        std::string all;
        for (const auto& line : engine.log().lines()) all += line + "\n";
        return all;
    }

    fs::path dir, file;
    eng::NullBackend backend;
    eng::Engine engine{backend};
    std::vector<eng::ObjectSource> sources;
};

TEST_F(DebugOverlayHands, ADragWritesOnlyThePositionAndUndoPutsTheFileBack) {
    eng::desktop::DebugOverlay overlay(hooks());
    overlay.toggle(engine);
    dragWorld(overlay, {1.5f, 0.5f}, {3.5f, -0.5f});
    const eng::GameObject spot = engine.scene().find("spot");
    EXPECT_NEAR(spot.localPosition().x, 3, 1e-3);
    EXPECT_NEAR(spot.localPosition().y, -1, 1e-3);
    std::string expected = kScene;
    expected.replace(expected.find("[1.0, 0.0]"), 10, "[3, -1]");
    EXPECT_EQ(readText(file), expected) << logText();
    EXPECT_TRUE(overlay.undo(engine));
    EXPECT_EQ(readText(file), kScene);
    EXPECT_FALSE(overlay.undo(engine));  // nothing left to undo
}

TEST_F(DebugOverlayHands, ACornerDragWritesTheColliderSize) {
    eng::desktop::DebugOverlay overlay(hooks());
    overlay.toggle(engine);
    dragWorld(overlay, {2, 1}, {2.5f, 1.5f});  // the top right corner of the box about x = 1
    std::string expected = kScene;
    expected.replace(expected.find("[2, 2]"), 6, "[3, 3]");
    EXPECT_EQ(readText(file), expected) << logText();
    EXPECT_NEAR(engine.scene().find("spot").localPosition().x, 1, 1e-6);  // not moved
}

TEST_F(DebugOverlayHands, UndoAfterAnotherEditSetsOnlyTheNumbersBack) {
    eng::desktop::DebugOverlay overlay(hooks());
    overlay.toggle(engine);
    dragWorld(overlay, {1, 0}, {2, 0});
    std::string edited = readText(file);
    edited.replace(edited.find("\"wall\""), 6, "\"wall2\"");  // the author saves another change
    std::ofstream(file, std::ios::binary | std::ios::trunc) << edited;
    EXPECT_TRUE(overlay.undo(engine));
    std::string expected = kScene;
    expected.replace(expected.find("\"wall\""), 6, "\"wall2\"");
    expected.replace(expected.find("[1.0, 0.0]"), 10, "[1, 0]");
    EXPECT_EQ(readText(file), expected);
}

TEST_F(DebugOverlayHands, WritesNothingWhenItCannot) {
    {  // a press on nothing, and a click that does not move
        eng::desktop::DebugOverlay overlay(hooks());
        overlay.toggle(engine);
        dragWorld(overlay, {-5, -3}, {-4, -3});
        dragWorld(overlay, {1.2f, 0.2f}, {1.2f, 0.2f});
        EXPECT_FALSE(overlay.undo(engine));
    }
    {  // an object whose place in its file is not known
        eng::desktop::DebugOverlay overlay(hooks(false));
        overlay.toggle(engine);
        dragWorld(overlay, {1, 0}, {2, 0});
        EXPECT_NE(logText().find("spot position not written: the object's place in its file is not known"),
                  std::string::npos)
            << logText();
    }
    EXPECT_EQ(readText(file), kScene);
}

TEST_F(DebugOverlayHands, OffTheGameGetsEveryPress) {
    eng::desktop::DebugOverlay overlay(hooks());
    EXPECT_FALSE(overlay.press(engine, screen({1, 0})));
    EXPECT_FALSE(overlay.move(engine, screen({2, 0})));
    EXPECT_FALSE(overlay.release(engine, screen({2, 0})));
    EXPECT_NEAR(engine.scene().find("spot").localPosition().x, 1, 1e-6);
    EXPECT_EQ(readText(file), kScene);
}

}  // namespace debug_overlay_test
