// The `--tree` listing of a loaded scene.
#include <gtest/gtest.h>

#include "platform/loader/scene_loader.h"
#include "platform/loader/scene_tree.h"
#include "tests/loader/loader_support.h"

namespace {

// Texts show their keys: the text part's and those of components' text fields.
TEST(SceneTree, ListsPathsFlagsPartsAndComponentsThenTemplates) {
    loader_test::TestEngine t;
    const auto result = eng::loadSceneFromString(t.engine, R"({
        "root": {"components": [{"type": "Probe"}], "children": [
            {"name": "Canvas", "children": [
                {"name": "Bg1", "active": false, "sprite": {}, "collider": {},
                 "components": [{"type": "Probe"}, {"type": "Probe"}],
                 "children": [{"name": "obj1", "text": {}}, {"name": "obj2", "text": {"text": "label.greeting"},
                               "components": [{"type": "Probe", "line": "label.greeting", "label": "not a text"}]}]},
                {"name": "Bg1", "image": {}, "audio": {}}]},
            {"name": "Fx", "particles": {}, "animation": {}, "mask": {}}]},
        "templates": [{"name": "Box", "active": false, "children": [{"name": "lid", "sprite": {}}]}]})",
        loader_test::scenePath("loader"));
    ASSERT_TRUE(result.ok()) << result.report();
    EXPECT_EQ(eng::formatTree(t.engine.scene()),
              "#root Probe\n"
              "Canvas\n"
              "Canvas/Bg1 [inactive] sprite collider Probe Probe\n"
              "Canvas/Bg1/obj1 text\n"
              "Canvas/Bg1/obj2 text(label.greeting) Probe(line=label.greeting)\n"
              "Canvas/Bg1 image audio\n"
              "Fx mask animation particles\n"
              "#templates/Box [inactive]\n"
              "#templates/Box/lid sprite\n");
}

}  // namespace
