// Pictures and sounds as a scene names them: one asset per file however it is spelt, table
// settings that reach it by any spelling, and a bad name reported at every place it is used.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/loader/scene_loader.h"
#include "tests/loader/loader_support.h"

namespace {

namespace fs = std::filesystem;
using loader_test::TestEngine;

class AssetNames : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(testing::TempDir()) /
              ("asset-names-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(loader_test::scenePath("loader") + "/pics", dir / "pics", fs::copy_options::recursive);
        fs::copy(loader_test::scenePath("loader") + "/snd", dir / "snd", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    eng::LoadResult load() { return eng::loadScene(t.engine, dir.string()); }
    eng::GameObject find(const char* path) { return t.engine.scene().find(path); }

    fs::path dir;
    TestEngine t;
};

TEST_F(AssetNames, OneAssetPerFileHoweverItIsSpelt) {
    write("scene.json", R"({"pictures": {"./pics/box.svg": {"pixelsPerUnit": 32}},
        "root": {"children": [
            {"name": "A", "sprite": {"picture": "pics/box.svg"}},
            {"name": "B", "sprite": {"picture": "pics//box.svg"}},
            {"name": "C", "image": {"picture": "snd/../pics/box.svg"}},
            {"name": "D", "sprite": {"picture": "pics/box.svg"}},
            {"name": "E", "audio": {"sound": "snd/click.wav"}},
            {"name": "F", "audio": {"sound": "./snd/click.wav"}}]}})");
    const auto result = load();
    ASSERT_TRUE(result.ok()) << result.report();
    const eng::Sprite box = find("A").sprite()->sprite;
    EXPECT_EQ(find("B").sprite()->sprite, box);
    EXPECT_EQ(find("C").image()->sprite, box);
    EXPECT_EQ(find("D").sprite()->sprite, box);
    ASSERT_EQ(t.engine.assets().sprites().size(), 1u);
    const eng::SpriteInfo* info = t.engine.assets().sprite(box);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, "pics/box.svg");
    EXPECT_EQ(info->pixelsPerUnit, 32);  // set by another spelling of the name
    EXPECT_EQ(info->pixelWidth, 64);
    EXPECT_EQ(find("E").audio()->clip, find("F").audio()->clip);
    EXPECT_EQ(t.engine.assets().sounds().size(), 1u);
}

TEST_F(AssetNames, ABadNameIsReportedWhereverItIsUsed) {
    write("scene.json", R"({"root": {"children": [
            {"name": "A", "sprite": {"picture": "pics/none.svg"}},
            {"name": "B", "sprite": {"picture": "pics/box.svg"}},
            {"name": "C", "sprite": {"picture": "pics/none.svg"}},
            {"name": "D", "audio": {"sound": "snd/none.wav"}},
            {"name": "E", "audio": {"sound": "snd/none.wav"}},
            {"name": "F", "sprite": {"picture": "pics/broken.png"}},
            {"name": "G", "sprite": {"picture": "pics/broken.png"}}]}})");
    const auto result = load();
    ASSERT_EQ(result.problems.size(), 6u) << result.report();
    const char* const objects[] = {"A", "C", "D", "E", "F", "G"};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(result.problems[i].object, objects[i]) << result.report();
    EXPECT_NE(result.problems[0].message.find("missing file"), std::string::npos);
    EXPECT_NE(result.problems[2].message.find("missing file"), std::string::npos);
    EXPECT_NE(result.problems[5].message.find("not a PNG file"), std::string::npos);
    EXPECT_TRUE(t.engine.assets().sprites().empty());
    EXPECT_EQ(t.engine.scene().root().childCount(), 0);
}

}  // namespace
