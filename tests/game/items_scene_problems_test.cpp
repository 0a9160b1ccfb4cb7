// What the loader reports about the items' scene data: object names and fields whose
// numbers cannot index the flag arrays, each with its object path, and a scene with any of
// them is refused.
#include "app/game_hooks.h"
#include "platform/loader/scene_loader.h"
#include "platform/null_backend.h"
#include "tests/game/game_support.h"

namespace gametest {
namespace {

struct Case {
    const char* what;
    std::string objects;
    std::vector<std::string> problems;
};

TEST(ItemsSceneProblems, NumbersThatCannotIndexTheFlagsAreSceneProblems) {
    const Case cases[] = {
        {"collectables by name", R"({"name": "obj12", "components": [{"type": "Object_Collect"}]},
                                    {"name": "obj104", "components": [{"type": "Object_Collect"}]})", {}},
        {"a tail that is no number", R"({"name": "objx", "components": [{"type": "Object_Collect"}]})",
         {"t.json: objx: Object_Collect: the name 'objx' is not \"obj\" followed by a number (1 to 104)"}},
        {"a collectable out of range", R"({"name": "obj105", "components": [{"type": "Object_Collect"}]},
                                          {"name": "obj0", "components": [{"type": "Object_Collect"}]})",
         {"t.json: obj105: Object_Collect: the number 105 in the name 'obj105' is outside 1 to 104",
          "t.json: obj0: Object_Collect: the number 0 in the name 'obj0' is outside 1 to 104"}},
        {"not an obj name", R"({"name": "key12", "components": [{"type": "Object_Collect"}]})",
         {"t.json: key12: Object_Collect: the name 'key12' is not \"obj\" followed by a number (1 to 104)"}},
        {"inventory pictures", R"({"name": "0", "components": [{"type": "Inventory_Script"}]},
                                  {"name": "slot", "children": [{"name": "a1", "components": [{"type": "Inventory_Script"}]},
                                                                {"name": "7 ", "components": [{"type": "Inventory_Script"}]}]})",
         {"t.json: slot/a1: Inventory_Script: the name 'a1' is not a number (0 to 104)",
          "t.json: slot/7 : Inventory_Script: the name '7 ' is not a number (0 to 104)"}},
        {"doors", R"({"name": "door3", "components": [{"type": "Door_script"}]},
                     {"name": "gate", "components": [{"type": "Door_script", "door_val": 4, "saw_another_hint": 7}]},
                     {"name": "doorX", "components": [{"type": "Door_script"}]},
                     {"name": "lid", "components": [{"type": "Door_script", "door_val": 105, "iobj_remove": -1,
                                                     "saw_another_hint": 200, "Animation_Time": -1}]})",
         {"t.json: doorX: Door_script: the name 'doorX' is not 4 characters followed by a number (1 to 104)",
          "t.json: lid: Door_script.door_val: 105 is outside 1 to 104",
          "t.json: lid: Door_script.saw_another_hint: 200 is outside 1 to 104 (0 for none)",
          "t.json: lid: Door_script.iobj_remove: -1 is outside 1 to 104 (0 for none)",
          "t.json: lid: Door_script.Animation_Time: a time of 0 s or more"}},
        {"boards", R"({"name": "board", "components": [{"type": "HitScript", "hit_arr": [21, 22, 23]}]},
                      {"name": "b2", "components": [{"type": "HitScript", "hit_arr": [105]}]},
                      {"name": "b3", "components": [{"type": "HitScript", "hit_arr": [4, 6]}]},
                      {"name": "b4", "components": [{"type": "HitScript"}]})",
         {"t.json: b2: HitScript.hit_arr[0]: 105 is outside 0 to 104",
          "t.json: b3: HitScript.hit_arr: the hit numbers of a board run on from the first, one by one",
          "t.json: b4: HitScript.hit_arr: a board needs at least one hit number"}},
        {"enumerations by name or number", R"({"name": "obj1", "components": [{"type": "Object_Collect", "appear_effect": "Thunder1"}]},
                      {"name": "obj2", "components": [{"type": "Object_Collect", "appear_effect": 2}]},
                      {"name": "obj3", "components": [{"type": "Object_Collect", "appear_effect": "Lightning"}]},
                      {"name": "b", "components": [{"type": "HitScript", "hit_arr": [1], "Hit_move_type": 5}]})",
         {"t.json: obj3: Object_Collect.appear_effect: expected one of None, Thunder1, BlueStar, Ground, Blast (or its number, 0 to 4), got a string \"Lightning\"",
          "t.json: b: HitScript.Hit_move_type: expected one of None, Top, Bottom, Left, Right (or its number, 0 to 4), got the number 5"}},
    };
    for (const Case& c : cases) EXPECT_EQ(sceneProblems(c.objects), c.problems) << c.what;
}

// The problems of a scene with `root` as its root object.
std::vector<std::string> problemsOfRoot(const std::string& root) {
    eng::NullBackend backend;
    eng::Engine engine(backend);
    registerGameComponents(engine.registry());
    const eng::LoadResult r = eng::loadSceneFromString(engine, R"({"root": )" + root + "}", contentDir(), "t.json");
    std::vector<std::string> out;
    for (const auto& p : r.problems) out.push_back(p.text());
    return out;
}

// A component reference names an object with the component it expects there, and the
// collectable items of a scene have an inventory column to go to.
TEST(ItemsSceneProblems, ReferencesFindTheComponentTheyExpect) {
    const Case cases[] = {
        {"box_add on an object without one",
         R"({"components": [{"type": "Global", "box_add": "inventory"}], "children": [{"name": "inventory"}]})",
         {"t.json: #root: Global.box_add: 'inventory' has no box_add component"}},
        {"Zoom_Touch on an object without one",
         R"({"components": [{"type": "Global", "Zoom_Touch": "Bg1"}], "children": [{"name": "Bg1"}]})",
         {"t.json: #root: Global.Zoom_Touch: 'Bg1' has no Zoom_Touch component"}},
        {"each such field of Global",
         R"({"components": [{"type": "Global", "MyScreenShot": "#root", "EMP_Script": "#root", "Custom_Script": "#root"}]})",
         {"t.json: #root: Global.Custom_Script: '#root' has no Custom_Script component",
          "t.json: #root: Global.EMP_Script: '#root' has no EMP_Script component",
          "t.json: #root: Global.MyScreenShot: '#root' has no MyScreenShot component"}},
        {"an interface the object lacks",
         R"({"children": [{"name": "emp", "components": [{"type": "EMP_Script", "ads": "emp"}]}]})",
         {"t.json: emp: EMP_Script.ads: 'emp' has no AdsService component"}},
        {"an interface the object's type provides",
         R"({"children": [{"name": "emp", "components": [{"type": "EMP_Script", "ads": "ads"}]},
                          {"name": "ads", "components": [{"type": "GameAds"}]}]})",
         {}},
        {"collectable items without an inventory column",
         R"({"components": [{"type": "Global"}], "children": [{"name": "Bg1", "children": [
              {"name": "obj12", "components": [{"type": "Object_Collect"}]}]}]})",
         {"t.json: #root: Global.box_add: names no object, but Object_Collect on Bg1/obj12 needs the inventory "
          "column that collected items go to"}},
        {"collectable items with one",
         R"({"components": [{"type": "Global", "box_add": "inventory"}], "children": [
              {"name": "inventory", "components": [{"type": "box_add"}]},
              {"name": "obj12", "components": [{"type": "Object_Collect"}]}]})",
         {}},
        {"no items, no column needed", R"({"components": [{"type": "Global"}], "children": [{"name": "Bg1"}]})", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(problemsOfRoot(c.objects), c.problems) << c.what;
}

TEST(ItemsSceneProblems, TheBundledGameHasNone) {
    eng::NullBackend backend;
    eng::Engine engine(backend);
    registerGameComponents(engine.registry());
    const eng::LoadResult r = eng::loadScene(engine, contentDir());
    EXPECT_TRUE(r.ok()) << r.report();
}

}  // namespace
}  // namespace gametest
