// A scene kept in several files: include entries stand for the objects of their files, in
// place and in order; pictures and templates of included files join the scene's; references
// cross files; every problem names the file it is in, and a bad include loads nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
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
    {"StringNotQuoted", kIncludesA, R"("hunter2")", "rooms/a.json: expected an object {\"objects\": [...]}, got JSON of type string"},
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

// What stands where a file is named, if it is no regular file, is reported as what it is;
// a pipe is never opened (reading it would block for ever).
struct NotAFile {
    const char* name;
    bool include;  // an included file, else a picture
    bool pipe;     // else a folder
    const char* expected;
};

class NotAFiles : public SceneFolder, public testing::WithParamInterface<NotAFile> {};

TEST_P(NotAFiles, AreReportedAsWhatTheyAre) {
    const auto& c = GetParam();
    const std::string name = c.include ? "rooms/a.json" : "pics/odd.svg";
    write("scene.json", c.include ? kIncludesA : R"({"root": {"children": [{"name": "A", "sprite": {"picture": "pics/odd.svg"}}]}})");
    if (c.pipe) ASSERT_EQ(mkfifo((dir / name).c_str(), 0600), 0);
    else fs::create_directory(dir / name);
    const auto result = load();
    ASSERT_EQ(result.problems.size(), 1u) << result.report();
    EXPECT_NE(result.problems[0].message.find("'" + label(name) + "' " + c.expected), std::string::npos)
        << result.problems[0].message;
}

const NotAFile kNotAFiles[] = {
    {"IncludedFolder", true, false, "is a directory"},
    {"IncludedPipe", true, true, "is not a regular file"},
    {"PictureFolder", false, false, "is a directory"},
    {"PicturePipe", false, true, "is not a regular file"},
};

INSTANTIATE_TEST_SUITE_P(Cases, NotAFiles, testing::ValuesIn(kNotAFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFolder, AnIncludedLinkToAFileThatIsNoJsonIsNotQuoted) {
    write("notes.txt", "secret: hunter2\n");
    write("scene.json", kIncludesA);
    fs::create_symlink(dir / "notes.txt", dir / "rooms/a.json");
    const auto result = load();
    ASSERT_EQ(result.problems.size(), 1u) << result.report();
    EXPECT_EQ(result.problems[0].text(), label("rooms/a.json") + ":1:1: not JSON text");
}

TEST_F(SceneFolder, AFileIncludedTwiceGivesItsObjectsTwice) {
    write("scene.json", R"({"root": {"children": [{"include": "rooms/a.json"}, {"include": "rooms/a.json"}]}})");
    write("rooms/a.json", R"({"objects": [{"name": "Lamp"}]})");
    ASSERT_TRUE(load().ok());
    EXPECT_EQ(t.engine.scene().root().childCount(), 2);
}

// Files that include others many times multiply: what a scene holds once its files are put
// in place is bounded, and the file that passes the bounds is named before anything is read.
// Each case's files are (name, text); the one problem reported starts with `expected`.
struct Multiplying {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::string expected;  // after the folder
};

// `times` copies of `entry`, separated by commas.
std::string repeated(const std::string& entry, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += (i ? ", " : "") + entry;
    return s;
}

std::string includes(const std::string& name, int times) {
    return repeated(R"({"include": ")" + name + R"("})", times);
}

// rooms/l1.json .. rooms/l6.json, each including the next ten times; l6 holds ten objects,
// so that l2 holds 100000 and l1 a million.
std::vector<std::pair<std::string, std::string>> tenfoldLevels() {
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 1; i < 6; ++i)
        files.push_back({"rooms/l" + std::to_string(i) + ".json",
                         R"({"objects": [)" + includes("rooms/l" + std::to_string(i + 1) + ".json", 10) + "]}"});
    files.push_back({"rooms/l6.json", R"({"objects": [)" + repeated(R"({"name": "x"})", 10) + "]}"});
    return files;
}

// A file of a little more than a megabyte, of one object.
const std::string kMegabyte = R"({"objects": [{"name": "Big", "tag": ")" + std::string(1 << 20, 'x') + R"("}]})";

std::vector<Multiplying> multiplyingCases() {
    auto levels = [](std::string scene) {
        auto files = tenfoldLevels();
        files.push_back({"scene.json", std::move(scene)});
        return files;
    };
    return {
        {"FileOfAMillionObjects", levels(R"({"root": {"children": [{"include": "rooms/l1.json"}]}})"),
         "scene.json: #root: include: '"},
        {"FileOfAMillionObjectsAmongTemplates",
         levels(R"({"root": {}, "templates": [{"name": "T", "children": [{"include": "rooms/l1.json"}]}]})"),
         "scene.json: #templates/T: include: '"},
        {"SceneOfTwoHundredThousandObjects",
         levels(R"({"root": {"children": [{"include": "rooms/l2.json"}, {"include": "rooms/l2.json"}]}})"),
         "scene.json: the scene with its included files holds more than 100000 objects or 64 MB"},
        {"FileOfSeventyMegabytes",
         {{"rooms/big.json", kMegabyte},
          {"rooms/many.json", R"({"objects": [)" + includes("rooms/big.json", 70) + "]}"},
          {"scene.json", R"({"root": {"children": [{"include": "rooms/many.json"}]}})"}},
         "scene.json: #root: include: '"},
        {"SceneOfSeventyMegabytes",
         {{"rooms/big.json", kMegabyte},
          {"scene.json", R"({"root": {"children": [)" + includes("rooms/big.json", 70) + "]}}"}},
         "scene.json: the scene with its included files holds more than"},
    };
}

class MultiplyingIncludes : public SceneFolder, public testing::WithParamInterface<Multiplying> {};

TEST_P(MultiplyingIncludes, AreRefusedNamingTheFile) {
    const auto& c = GetParam();
    for (const auto& [name, text] : c.files) write(name, text);
    const auto result = load();
    ASSERT_EQ(result.problems.size(), 1u) << result.report().substr(0, 2000);
    const std::string text = result.problems[0].text();
    EXPECT_TRUE(text.starts_with(dir.generic_string() + "/" + c.expected)) << text;
    // A file that passes the bounds is the one named.
    if (c.expected.ends_with("'")) {
        const std::string file = std::string(c.name).find("Megabytes") != std::string::npos ? "rooms/many.json" : "rooms/l1.json";
        EXPECT_NE(text.find("'" + label(file) + "' with the files it includes holds more than"), std::string::npos) << text;
    }
    EXPECT_EQ(t.engine.scene().root().childCount(), 0);
    EXPECT_TRUE(t.engine.scene().templates().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, MultiplyingIncludes, testing::ValuesIn(multiplyingCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that includes itself is counted, where it is first named, without what it would
// hold again; named elsewhere, it holds more. f0 .. f3 each include the next ten times and f4
// includes f0: gathered from f0, f4 holds one object; from the scene, 1112. A hundred of them
// pass the bounds as they are read.
TEST_F(SceneFolder, FilesIncludingThemselvesAreBoundedAsTheyAreRead) {
    for (int i = 0; i < 4; ++i)
        write("rooms/f" + std::to_string(i) + ".json",
              R"({"objects": [{"name": "x"}, )" + includes("rooms/f" + std::to_string(i + 1) + ".json", 10) + "]}");
    write("rooms/f4.json", R"({"objects": [{"name": "x"}, {"include": "rooms/f0.json"}]})");
    write("scene.json", R"({"root": {"children": [{"include": "rooms/f0.json"}, )" + includes("rooms/f4.json", 100) + "]}}");
    const auto result = load();
    ASSERT_EQ(result.problems.size(), 2u) << result.report().substr(0, 2000);
    EXPECT_NE(result.problems[0].message.find("'rooms/f0.json' includes itself"), std::string::npos);
    EXPECT_NE(result.problems[1].message.find("the scene with its included files holds more than 100000 objects"),
              std::string::npos)
        << result.problems[1].text();
}

}  // namespace

// A reload watches what the load read: the scene file, each included file once, and the
// pictures named anywhere; a load that fails still names the files it got to, so that
// mending any of them is seen.
TEST_F(SceneFolder, TheLoadNamesEveryFileItRead) {
    write("scene.json", R"({"root": {"children": [
        {"name": "A", "sprite": {"picture": "pics/box.svg"}},
        {"include": "rooms/hall.json"}, {"include": "rooms/hall.json"}]}})");
    write("rooms/hall.json", R"({"objects": [{"name": "Hall", "sprite": {"picture": "pics/wide.png"}}]})");
    const auto good = load();
    ASSERT_TRUE(good.ok()) << good.report();
    EXPECT_EQ(good.files, (std::vector<std::string>{label("scene.json"), label("rooms/hall.json"), label("pics/box.svg"),
                                                    label("pics/wide.png")}));

    TestEngine second;
    write("rooms/hall.json", R"({"objects": [{"name": "Hall", "sprite": {"picture": "pics/wide.png"}}, ]})");
    const auto bad = eng::loadScene(second.engine, dir.string());
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(std::find(bad.files.begin(), bad.files.end(), label("rooms/hall.json")), bad.files.end()) << bad.report();
}
