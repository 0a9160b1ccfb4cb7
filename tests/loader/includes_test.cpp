// A scene kept in several files: include entries stand for the objects of their files, in
// place and in order; pictures and templates of included files join the scene's; references
// cross files; every problem names the file it is in, and a bad include loads nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/loader/scene_loader.h"
#include "tests/loader/loader_support.h"

namespace {

namespace fs = std::filesystem;
using loader_test::Probe;
using loader_test::TestEngine;

// A scene folder of its own per test, with the loader scene's pictures beside it.
class SceneFolder : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(testing::TempDir()) / ("includes-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir / "rooms");
        fs::copy(loader_test::scenePath("loader") + "/pics", dir / "pics", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }

    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    eng::LoadResult load() { return eng::loadScene(t.engine, dir.string()); }
    std::string label(const std::string& name) const { return (dir / name).generic_string(); }
    eng::GameObject find(const char* path) { return t.engine.scene().find(path); }

    fs::path dir;
    TestEngine t;
};

TEST_F(SceneFolder, IncludedObjectsTakeThePlaceOfTheirEntryInOrder) {
    write("scene.json", R"({"root": {"children": [
        {"name": "Canvas", "children": [
            {"name": "First"},
            {"include": "rooms/hall.json"},
            {"name": "Last", "components": [{"type": "Probe", "other": "Canvas/Hall/door"}]}]}]}})");
    write("rooms/hall.json", R"({"objects": [
        {"name": "Hall", "children": [{"name": "door"}, {"include": "rooms/clock.json"}]},
        {"name": "Stairs"}]})");
    write("rooms/clock.json", R"({"objects": [{"name": "clock", "components": [{"type": "Probe", "other": "Canvas/Last"}]}]})");

    const auto result = load();
    ASSERT_TRUE(result.ok()) << result.report();
    eng::GameObject canvas = find("Canvas");
    ASSERT_EQ(canvas.childCount(), 4);
    const char* names[] = {"First", "Hall", "Stairs", "Last"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(canvas.child(i).name(), names[i]);
    EXPECT_EQ(find("Canvas/Hall/clock").get<Probe>()->other, find("Canvas/Last"));
    EXPECT_EQ(find("Canvas/Last").get<Probe>()->other, find("Canvas/Hall/door"));
}

TEST_F(SceneFolder, IncludedPicturesAndTemplatesJoinTheScene) {
    write("scene.json", R"({"root": {"children": [{"include": "rooms/study.json"}]},
        "templates": [{"name": "Slot"}, {"include": "rooms/templates.json"}]})");
    write("rooms/study.json", R"({"pictures": {"pics/box.svg": {"pixelsPerUnit": 20, "pivot": [0, 1]}},
        "objects": [{"name": "Study", "sprite": {"picture": "pics/box.svg"}}],
        "templates": [{"name": "Book"}]})");
    write("rooms/templates.json", R"({"objects": [{"name": "Coin"}]})");

    const auto result = load();
    ASSERT_TRUE(result.ok()) << result.report();
    const auto* info = t.engine.assets().sprite(find("Study").sprite()->sprite);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->pixelsPerUnit, 20);
    EXPECT_EQ(info->pivot, (eng::Vec2{0, 1}));
    std::vector<std::string> templates;
    for (eng::GameObject o : t.engine.scene().templates()) templates.push_back(o.name());
    EXPECT_EQ(templates, (std::vector<std::string>{"Slot", "Coin", "Book"}));
}

struct IncludeProblem {
    const char* name;
    std::string scene;      // scene.json
    std::string included;   // rooms/a.json ("" for none)
    std::string expected;   // the start of the one problem reported, after the folder
};

class IncludeProblems : public SceneFolder, public testing::WithParamInterface<IncludeProblem> {};

TEST_P(IncludeProblems, AreReportedInTheirFileAndLoadNothing) {
    const auto& c = GetParam();
    write("scene.json", c.scene);
    if (!c.included.empty()) write("rooms/a.json", c.included);
    write("rooms/b.json", R"({"objects": [{"include": "rooms/a.json"}]})");
    const auto result = load();
    ASSERT_EQ(result.problems.size(), 1u) << result.report();
    EXPECT_EQ(result.problems[0].text().substr(0, dir.generic_string().size() + 1 + c.expected.size()),
              dir.generic_string() + "/" + c.expected);
    EXPECT_EQ(t.engine.scene().root().childCount(), 0);
    EXPECT_TRUE(t.engine.scene().templates().empty());
}

const std::string kIncludesA = R"({"root": {"children": [{"name": "Canvas", "children": [{"include": "rooms/a.json"}]}]}})";

const IncludeProblem kIncludeProblems[] = {
    {"MissingFile", R"({"root": {"children": [{"include": "rooms/none.json"}]}})", "",
     "scene.json: #root: include: missing file"},
    {"NotJsonName", R"({"root": {"children": [{"include": "pics/box.svg"}]}})", "",
     "scene.json: #root: include: 'pics/box.svg': an included file is a .json file"},
    {"HiddenFileWithoutExtension", R"({"root": {"children": [{"include": "rooms/.json"}]}})", "",
     "scene.json: #root: include: 'rooms/.json': an included file is a .json file"},
    {"FolderName", R"({"root": {"children": [{"include": "rooms/a.json/"}]}})", "",
     "scene.json: #root: include: 'rooms/a.json/': an included file is a .json file"},
    {"AbsoluteName", R"({"root": {"children": [{"include": "/etc/a.json"}]}})", "",
     "scene.json: #root: include: '/etc/a.json': an included file is a .json file named relative"},
    {"ExtraKeyBesideInclude", R"({"root": {"children": [{"include": "rooms/a.json", "name": "x"}]}})",
     R"({"objects": []})", "scene.json: #root: name: unknown key"},
    {"SyntaxErrorHasItsLineAndColumn", kIncludesA, "{\"objects\": [\n  {\"name\": }]}", "rooms/a.json:2:12: "},
    {"NotAnObject", kIncludesA, "[]", "rooms/a.json: expected an object"},
    {"UnknownTopKey", kIncludesA, R"({"objcts": []})", "rooms/a.json: objcts: unknown key"},
    {"ObjectProblemNamesTheIncludedFile", kIncludesA, R"({"objects": [{"name": "A", "active": 1}]})",
     "rooms/a.json: Canvas/A: active: expected true or false"},
    {"MissingReferenceNamesTheIncludedFile", kIncludesA,
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "Canvas/B"}]}]})",
     "rooms/a.json: Canvas/A: Probe.other: missing object 'Canvas/B'"},
    {"PictureSettingProblem", kIncludesA, R"({"pictures": {"pics/box.svg": {"pixelsPerUnit": -1}}})",
     "rooms/a.json: pictures.pics/box.svg.pixelsPerUnit: expected a number above 0"},
    {"FileIncludingItselfThroughAnother", kIncludesA, R"({"objects": [{"include": "rooms/b.json"}]})",
     "rooms/b.json: Canvas: include: 'rooms/a.json' includes itself"},
    {"FileIncludingItselfByAnotherSpelling", kIncludesA, R"({"objects": [{"include": "./rooms/../rooms/b.json"}]})",
     "rooms/b.json: Canvas: include: 'rooms/a.json' includes itself"},
};

INSTANTIATE_TEST_SUITE_P(Cases, IncludeProblems, testing::ValuesIn(kIncludeProblems),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFolder, APipeInPlaceOfAnIncludedFileIsRefusedWithoutWaiting) {
    write("scene.json", kIncludesA);
    ASSERT_EQ(mkfifo((dir / "rooms/a.json").c_str(), 0600), 0);
    const auto result = load();  // reading the pipe would block for ever
    ASSERT_EQ(result.problems.size(), 1u) << result.report();
    EXPECT_NE(result.problems[0].message.find("missing file"), std::string::npos);
}

TEST_F(SceneFolder, AFileIncludedTwiceGivesItsObjectsTwice) {
    write("scene.json", R"({"root": {"children": [{"include": "rooms/a.json"}, {"include": "rooms/a.json"}]}})");
    write("rooms/a.json", R"({"objects": [{"name": "Lamp"}]})");
    ASSERT_TRUE(load().ok());
    EXPECT_EQ(t.engine.scene().root().childCount(), 2);
}

}  // namespace
