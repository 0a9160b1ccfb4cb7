// Each kind of problem in scene data is reported with its file, object path and field, all
// problems of a scene come together, and a scene with problems leaves the engine untouched.
#include <gtest/gtest.h>

#include "platform/limits.h"
#include "platform/loader/json_text.h"
#include "platform/loader/scene_loader.h"
#include "tests/loader/loader_support.h"

namespace {

using loader_test::scenePath;
using loader_test::TestEngine;

// A scene.json text with a Canvas holding the object under test.
std::string withObject(const std::string& object) {
    return R"({"root": {"children": [{"name": "Canvas", "children": [)" + object + "]}]}}";
}

struct ErrorCase {
    const char* name;
    std::string json;
    std::vector<std::string> expected;  // each must appear in the one problem reported
};

class LoaderErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(LoaderErrors, ReportsTheProblemWithItsPlaceAndLoadsNothing) {
    TestEngine t;
    const auto& c = GetParam();
    const auto result = eng::loadSceneFromString(t.engine, c.json, scenePath("loader"), "test/scene.json");
    ASSERT_EQ(result.problems.size(), 1u) << result.report();
    const std::string text = result.problems[0].text();
    EXPECT_TRUE(text.starts_with("test/scene.json")) << text;
    for (const auto& e : c.expected) EXPECT_NE(text.find(e), std::string::npos) << "missing '" << e << "' in: " << text;

    EXPECT_EQ(t.engine.scene().root().childCount(), 0);
    EXPECT_TRUE(t.engine.scene().templates().empty());
    EXPECT_TRUE(t.engine.assets().sprites().empty());
    EXPECT_TRUE(t.engine.assets().sounds().empty());
    EXPECT_FALSE(t.engine.scene().started());
}

const ErrorCase kErrorCases[] = {
    {"SyntaxErrorHasLineAndColumn", "{\n  \"root\": {\n    \"name\": \"x\",\n  }\n}", {"test/scene.json:4:3: "}},
    {"SyntaxErrorAtEnd", "{\"root\": {}", {"test/scene.json:1:12: "}},
    {"NumberTooLarge", withObject(R"({"name": "A", "rotation": 1e999})"), {"test/scene.json"}},
    {"NestingTooDeep", std::string(300, '['), {"test/scene.json:1:257: ", "nesting deeper than 256"}},
    {"TopLevelNotAnObject", "[1, 2]", {"expected a scene object"}},
    {"NoRoot", "{}", {"root: the scene has no root object"}},
    {"UnknownTopLevelKey", R"({"root": {}, "camrea": {}})", {"camrea: unknown key"}},
    {"UnknownObjectKey", withObject(R"({"name": "A", "positon": [1, 2]})"), {"Canvas/A: positon: unknown key"}},
    {"UnknownPartKey", withObject(R"({"name": "A", "collider": {"trigger": true, "sise": [1, 1]}})"),
     {"Canvas/A: collider.sise: unknown key"}},
    {"ObjectWithoutName", withObject(R"({"name": "A"}, {"active": false})"), {"Canvas/[1]: name: an object needs a name"}},
    {"NameWithSlash", withObject(R"({"name": "A/B"})"), {"Canvas/[0]: name: a name must be non-empty"}},
    {"ChildNotAnObject", withObject("42"), {"Canvas/[0]", "expected an object, got the number 42"}},
    {"WrongTypeOfProperty", withObject(R"({"name": "A", "active": "yes"})"),
     {"Canvas/A: active: expected true or false, got a string \"yes\""}},
    {"WrongTypeOfPartValue", withObject(R"({"name": "A", "collider": {"size": [1]}})"),
     {"Canvas/A: collider.size: expected [x, y]"}},
    {"ColourOutOfRange", withObject(R"({"name": "A", "sprite": {"color": [2, 0, 0]}})"),
     {"Canvas/A: sprite.color: colour components must lie in 0..1"}},
    {"BadAlign", withObject(R"({"name": "A", "text": {"align": "middle"}})"), {"Canvas/A: text.align: expected \"left\""}},
    {"MissingPicture", withObject(R"({"name": "A", "sprite": {"picture": "pics/none.png"}})"),
     {"Canvas/A: sprite.picture: missing file", "pics/none.png"}},
    {"PictureNotAPng", withObject(R"({"name": "A", "image": {"picture": "pics/broken.png"}})"),
     {"Canvas/A: image.picture: ", "broken.png", "not a PNG file"}},
    {"PictureOfUnknownFormat", withObject(R"({"name": "A", "mask": {"picture": "snd/click.wav"}})"),
     {"Canvas/A: mask.picture: ", "expected .png or .svg"}},
    {"MissingSound", withObject(R"({"name": "A", "audio": {"sound": "snd/none.wav"}})"),
     {"Canvas/A: audio.sound: missing file"}},
    {"SoundOfUnknownFormat", withObject(R"({"name": "A", "audio": {"sound": "pics/wide.png"}})"),
     {"Canvas/A: audio.sound: unsupported sound format"}},
    {"AbsoluteAssetPath", withObject(R"({"name": "A", "sprite": {"picture": "/etc/passwd"}})"),
     {"Canvas/A: sprite.picture: ", "must be relative to the scene folder"}},
    {"MissingPictureInTable", R"({"root": {}, "pictures": {"pics/gone.svg": {"pixelsPerUnit": 10}}})",
     {"pictures.pics/gone.svg: missing file"}},
    {"PreloadOfAMissingPicture", R"({"root": {}, "preload": ["pics/box.svg", "pics/gone.svg"]})",
     {"preload[1]: missing file", "pics/gone.svg"}},
    {"PreloadOfASound", R"({"root": {}, "preload": ["snd/click.wav"]})", {"preload[0]: ", "expected .png or .svg"}},
    {"PreloadNotAList", R"({"root": {}, "preload": "pics/box.svg"})", {"preload: expected a list of picture files"}},
    {"BadPixelsPerUnit", R"({"root": {}, "pictures": {"pics/box.svg": {"pixelsPerUnit": 0}}})",
     {"pictures.pics/box.svg.pixelsPerUnit: expected a number above 0"}},
    {"UnknownDefaultClip", withObject(R"({"name": "A", "animation": {"clips": {"a": {"keys": [{"t": 0}]}}, "default": "b"}})"),
     {"Canvas/A: animation.default: no clip named 'b'"}},
    {"KeyWithoutTime", withObject(R"({"name": "A", "animation": {"clips": {"a": {"keys": [{"alpha": 1}]}}}})"),
     {"Canvas/A: animation.clips.a.keys[0]: a key needs its time"}},
    {"TooManyParticles", withObject(R"({"name": "A", "particles": {"count": 1000000}})"),
     {"Canvas/A: particles.count: expected a count in 0..10000"}},
    {"BadCamera", R"({"root": {}, "camera": {"height": -1}})", {"camera.height: expected a height above 0"}},
    // Sizes that become allocations are bounded where they enter.
    {"TextKeyNoTableHas", withObject(R"({"name": "A", "text": {"text": "label.greting"}})"),
     {"Canvas/A: text.text: no text 'label.greting' in lang/en.json"}},
    {"TextFieldKeyNoTableHas", withObject(R"({"name": "A", "components": [{"type": "Probe", "line": "Hello"}]})"),
     {"Canvas/A: Probe.line: no text 'Hello' in lang/en.json"}},
    {"TextListKeyNoTableHas",
     withObject(R"({"name": "A", "components": [{"type": "Probe", "lines": ["label.greeting", "x.y"]}]})"),
     {"Canvas/A: Probe.lines[1]: no text 'x.y' in lang/en.json"}},
    {"ReferenceResolutionTooLarge", R"({"root": {}, "referenceResolution": [1e9, 1e9]})",
     {"referenceResolution: expected [width, height] of 1 to 8192 pixels each, got"}},
    {"ReferenceResolutionOneSideTooLarge", R"({"root": {}, "referenceResolution": [1280, 8193]})",
     {"referenceResolution: expected [width, height] of 1 to 8192 pixels each"}},
    {"PngLargerThanTheLimit", withObject(R"({"name": "A", "sprite": {"picture": "pics/huge.png"}})"),
     {"Canvas/A: sprite.picture: ", "huge.png': 100000x100000 pixels is larger than the limit of 8192 pixels a side"}},
    {"SvgLargerThanTheLimit", withObject(R"({"name": "A", "image": {"picture": "pics/huge.svg"}})"),
     {"Canvas/A: image.picture: ", "huge.svg': 20000x100 pixels is larger than the limit"}},
    {"SvgOfAnAbsurdSize", withObject(R"({"name": "A", "sprite": {"picture": "pics/absurd.svg"}})"),
     {"Canvas/A: sprite.picture: ", "absurd.svg': the <svg> element gives an impossible size 1e+30x1e+30"}},
    {"HugePictureInTable", R"({"root": {}, "pictures": {"pics/huge.png": {}}})",
     {"pictures.pics/huge.png: ", "larger than the limit"}},
    {"ComponentWithoutType", withObject(R"({"name": "A", "components": [{"count": 1}]})"),
     {"Canvas/A: components[0]: a component needs its \"type\""}},
    {"UnknownComponentType", withObject(R"({"name": "A", "components": [{"type": "Bg_Enter"}]})"),
     {"Canvas/A: unknown component type 'Bg_Enter'"}},
    {"UnknownField", withObject(R"({"name": "A", "components": [{"type": "Probe", "cuont": 3}]})"),
     {"Canvas/A: unknown field 'cuont' in component Probe"}},
    {"FieldOfWrongType", withObject(R"({"name": "A", "components": [{"type": "Probe", "count": "three"}]})"),
     {"Canvas/A: Probe.count: expected an int, got a string \"three\""}},
    {"FractionalInt", withObject(R"({"name": "A", "components": [{"type": "Probe", "count": 2.5}]})"),
     {"Canvas/A: Probe.count: expected an int, got the number 2.5"}},
    {"IntOutOfRange", withObject(R"({"name": "A", "components": [{"type": "Probe", "count": 4294967296}]})"),
     {"Canvas/A: Probe.count: expected an int"}},
    {"ListElementOfWrongType", withObject(R"({"name": "A", "components": [{"type": "Probe", "numbers": [1, "2"]}]})"),
     {"Canvas/A: Probe.numbers[1]: expected an int"}},
    {"RecordWithUnknownMember",
     withObject(R"({"name": "A", "components": [{"type": "Probe", "entries": [{"name": "a", "vlaue": 1}]}]})"),
     {"Canvas/A: Probe.entries[0].vlaue: unknown field"}},
    {"MissingReferencedObject", withObject(R"({"name": "A", "components": [{"type": "Probe", "other": "Canvas/B/C"}]})"),
     {"Canvas/A: Probe.other: missing object 'Canvas/B/C' (Canvas has no child 'B')"}},
    {"MissingReferencedRootChild", withObject(R"({"name": "A", "components": [{"type": "Probe", "other": "Cnavas"}]})"),
     {"Probe.other: missing object 'Cnavas' (the root has no child 'Cnavas')"}},
    {"MissingTemplate", withObject(R"({"name": "A", "components": [{"type": "Probe", "list": ["#templates/Box"]}]})"),
     {"Canvas/A: Probe.list[0]: missing object '#templates/Box' (no template 'Box')"}},
    {"MalformedReference", withObject(R"({"name": "A", "components": [{"type": "Probe", "other": "Canvas//A"}]})"),
     {"Canvas/A: Probe.other: empty name in object path"}},
    {"ReferenceOfWrongType", withObject(R"({"name": "A", "components": [{"type": "Probe", "peer": 5}]})"),
     {"Canvas/A: Probe.peer: expected an object path or null"}},
    // A component reference must find the component it names on the object.
    {"ReferencedObjectWithoutTheComponent",
     withObject(R"({"name": "A", "components": [{"type": "Probe", "peer": "Canvas/B"}]}, {"name": "B"})"),
     {"Canvas/A: Probe.peer: 'Canvas/B' has no Probe component"}},
    {"ReferencedRootWithoutTheComponent", withObject(R"({"name": "A", "components": [{"type": "Probe", "peer": "#root"}]})"),
     {"Canvas/A: Probe.peer: '#root' has no Probe component"}},
    {"ListEntryWithoutTheComponent",
     withObject(R"({"name": "A", "components": [{"type": "Probe", "peers": ["Canvas/A", "Canvas"]}]})"),
     {"Canvas/A: Probe.peers[1]: 'Canvas' has no Probe component"}},
    {"TemplateWithoutTheComponent",
     R"({"root": {"components": [{"type": "Probe", "peer": "#templates/T/c"}]}, "templates": [{"name": "T", "children": [{"name": "c"}]}]})",
     {"#root: Probe.peer: '#templates/T/c' has no Probe component"}},
    {"ReferencedObjectWithoutTheInterface",
     withObject(R"({"name": "A", "components": [{"type": "Probe", "switcher": "Canvas/B"}]}, {"name": "B"})"),
     {"Canvas/A: Probe.switcher: 'Canvas/B' has no Switchable component"}},
    {"ReferenceToAClassNoTypeProvides",
     withObject(R"({"name": "A", "components": [{"type": "Probe", "elsewhere": "Canvas/A"}]})"),
     {"Canvas/A: Probe.elsewhere: 'Canvas/A' has no component of the kind the field takes"}},
    {"MissingPictureInField", withObject(R"({"name": "A", "components": [{"type": "Probe", "pic": "x.svg"}]})"),
     {"Canvas/A: Probe.pic: missing file"}},
    {"ProblemInsideTemplate", R"({"root": {}, "templates": [{"name": "T", "children": [{"name": "c", "scale": "big"}]}]})",
     {"#templates/T/c: scale: expected [x, y] or [x, y, z]"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, LoaderErrors, testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each bounded size loads at its limit exactly.
TEST(LoaderLimits, SizesAtTheirLimitsLoad) {
    TestEngine t;
    // (A text's bound is its table's: text_tables_test.cpp.)
    const std::string json = R"({"referenceResolution": [8192, 8192], "root": {"children": [)"
                             R"({"name": "P", "particles": {"count": 10000}}]}})";
    const auto result = eng::loadSceneFromString(t.engine, json, scenePath("loader"));
    ASSERT_TRUE(result.ok()) << result.report();
    EXPECT_EQ(t.engine.camera().referenceResolution, (eng::Vec2{8192, 8192}));
}

TEST(LoaderErrorsTogether, EveryProblemIsReportedInOrder) {
    TestEngine t;
    const std::string json = withObject(R"(
        {"name": "A", "active": 1, "components": [{"type": "Nope"}, {"type": "Probe", "flag": 0, "other": "Canvas/Z"}]},
        {"name": "B", "sprite": {"picture": "pics/none.png"}})");
    const auto result = eng::loadSceneFromString(t.engine, json, scenePath("loader"), "s.json");
    const std::vector<std::string> expected = {
        "s.json: Canvas/A: active: expected true or false, got the number 1",
        "s.json: Canvas/A: unknown component type 'Nope'",
        "s.json: Canvas/A: Probe.flag: expected true or false, got the number 0",
        "s.json: Canvas/B: sprite.picture: missing file",
        "s.json: Canvas/A: Probe.other: missing object 'Canvas/Z'",
    };
    ASSERT_EQ(result.problems.size(), expected.size()) << result.report();
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(result.problems[i].text().starts_with(expected[i])) << result.problems[i].text();
    EXPECT_EQ(t.engine.scene().root().childCount(), 0);
}

TEST(LoaderErrorsTogether, ReportHasOneLinePerProblem) {
    TestEngine t;
    const auto result = eng::loadSceneFromString(
        t.engine, withObject(R"({"name": "A", "active": 1, "tag": 2})"), scenePath("loader"), "s.json");
    EXPECT_EQ(result.report(), "s.json: Canvas/A: active: expected true or false, got the number 1\n"
                               "s.json: Canvas/A: tag: expected a string, got the number 2\n");
}

TEST(LoaderFiles, MissingSceneFolderNamesTheFile) {
    TestEngine t;
    const auto result = eng::loadScene(t.engine, scenePath("no-such-scene"));
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_EQ(result.problems[0].text(), scenePath("no-such-scene") + "/scene.json: cannot read the scene file");
}

TEST(LoaderFiles, SecondSceneIsRefused) {
    TestEngine t;
    ASSERT_TRUE(eng::loadScene(t.engine, scenePath("loader")).ok());
    const int children = t.engine.scene().root().childCount();
    const auto again = eng::loadScene(t.engine, scenePath("loader"));
    ASSERT_FALSE(again.ok());
    EXPECT_NE(again.report().find("already holds a scene"), std::string::npos);
    EXPECT_EQ(t.engine.scene().root().childCount(), children);
}

}  // namespace

namespace {

// `depth` objects, each the only child of the one before.
std::string nestedChildren(int depth) {
    std::string s = R"({"root": )";
    for (int i = 0; i < depth; ++i) s += R"({"name": "n", "children": [)";
    s += R"({"name": "leaf"})";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "}";
}

TEST(LoaderDepth, HundredThousandNestedChildrenAreRefusedWithoutOverflow) {
    TestEngine t;
    const auto result = eng::loadSceneFromString(t.engine, nestedChildren(100000), scenePath("loader"), "deep.json");
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_NE(result.problems[0].text().find("deep.json:1:"), std::string::npos);
    EXPECT_NE(result.problems[0].message.find("nesting deeper than"), std::string::npos);
    EXPECT_EQ(t.engine.scene().root().childCount(), 0);
}

TEST(LoaderDepth, DeepButAllowedNestingLoads) {
    TestEngine t;
    const int depth = eng::kMaxJsonDepth / 2 - 2;  // each level is an object and its children array
    const auto result = eng::loadSceneFromString(t.engine, nestedChildren(depth), scenePath("loader"));
    ASSERT_TRUE(result.ok()) << result.report();
    std::string path;  // the outermost object is the root, which paths leave out
    for (int i = 1; i < depth; ++i) path += "n/";
    EXPECT_TRUE(t.engine.scene().find(path + "leaf").valid());
}

}  // namespace
