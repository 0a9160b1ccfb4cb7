// `--check` on variants of the bundled game: a copy of content/ with one edit each. A fault
// that stops the game being finished, refers to something missing or uses a number twice is
// refused and names its object; a harmless edit passes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_hooks.h"
#include "check/scene_check.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the scene checker on edited copies of the game's content and compares its report with what
// each edit should lead to. A row of the case table holds an edit and the expected text. The
// parameterised test has a Variant copy the content to a temporary folder, lets the row change the
// JSON there, and only then checks that folder. Two further tests cover the language tables and
// the content as it stands, which is read in place.
const fs::path kContent = fs::path(ESCAPE_SOURCE_DIR) / "content";

// The n-th object (depth first) named `name` in a scene file, or null.
json* named(json& v, const std::string& name, int& n) {
    // An object is tested before its descendants, and one `n` is counted down across the whole
    // recursion. With n = 1 the first match compares 1 with 0 and leaves 0, and the second match
    // is returned. The pointer leads into `v`, so changes through it change the document.
    if (v.is_object()) {
        if (v.value("name", "") == name && n-- == 0) return &v;
        for (const char* list : {"objects", "children", "templates"})
            if (v.contains(list))
                for (json& c : v[list])
                    if (json* found = named(c, name, n)) return found;
        if (v.contains("root"))
            if (json* found = named(v["root"], name, n)) return found;
    }
    return nullptr;
}

// Owns a temporary copy of the content for as long as it lives. The tag names the folder, so two
// variants alive at once need different tags. Edits receive it by reference, since a copied
// Variant would delete the same folder when destroyed.
class Variant {
public:
    explicit Variant(const std::string& tag) : dir_(fs::temp_directory_path() / ("escape_check_" + tag)) {
        // A folder left by a run that ended early has to go first: without an overwrite option,
        // fs::copy fails on files that already exist.
        fs::remove_all(dir_);
        fs::copy(kContent, dir_, fs::copy_options::recursive);
    }
    ~Variant() { fs::remove_all(dir_); }
    const fs::path& dir() const { return dir_; }

    // Edits the file, object `name` (its `nth` of that name), through `edit`.
    void edit(const std::string& file, const std::string& name, const std::function<void(json& object, json& doc)>& edit,
              int nth = 0) {
        json doc = json::parse(std::ifstream(dir_ / file));
        int n = nth;
        json* o = named(doc, name, n);
        // ASSERT leaves only this function, not the test that called it; the recorded failure
        // still fails the case.
        ASSERT_NE(o, nullptr) << name << " in " << file;
        edit(*o, doc);
        // The temporary stream is closed at the end of the statement, so the next edit or the
        // check reads the whole file.
        std::ofstream(dir_ / file) << doc.dump(2);
    }

private:
    fs::path dir_;
};

// Removes the object named `name` from the list of its parent `parent` in the file.
void removeChild(json& parentList, const std::string& name) {
    for (auto it = parentList.begin(); it != parentList.end(); ++it)
        if (it->value("name", "") == name) {
            parentList.erase(it);
            return;
        }
    FAIL() << "no child " << name;
}

struct Case {
    // Serves as both the folder's tag and the test's name, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    std::function<void(Variant&)> edit;
    const char* names;  // text the report must hold (the object and what is wrong); "" for a harmless edit
};

class CheckVariant : public ::testing::TestWithParam<Case> {};

TEST_P(CheckVariant, RefusesFaultsAndPassesHarmlessEdits) {
    const Case& c = GetParam();
    Variant v(c.name);
    c.edit(v);
    const check::Report report = check::checkSceneFolder(v.dir().string(), registerGameComponents);
    const std::string text = report.text();
    // An empty text needs its own branch, because searching any report for "" succeeds at once.
    if (std::string(c.names).empty()) {
        EXPECT_TRUE(report.ok()) << text;
    } else {
        // The text alone is not enough: a warning also appears in the report but leaves ok() true.
        EXPECT_FALSE(report.ok()) << text;
        EXPECT_NE(text.find(c.names), std::string::npos) << "expected '" << c.names << "' in\n" << text;
    }
}

const Case kCases[] = {
    // Faults: each stops the game being finished or refers to what is not there.
    {"hot_spot_without_number", [](Variant& v) { v.edit("rooms/bg2.json", "drwr3", [](json& o, json&) { o["name"] = "cab3"; }); },
     "Bg2/cab3: Zoom_Touch: the name 'cab3' is not four characters followed by a view number"},
    {"link_without_number",
     [](Variant& v) { v.edit("rooms/bg2.json", "lib7", [](json& o, json&) { o["name"] = "study2"; }); },
     "Bg2/door31/object/study2: Bgmove: the name 'study2'"},
    {"missing_room",
     [](Variant& v) { v.edit("rooms/bg1.json", "Bg1", [](json& o, json&) { o["components"][0]["right_bg_num"] = 9; }); },
     "Bg1: Bg_Enter: an arrow leads to room 9, but there is no such room"},
    {"missing_view", [](Variant& v) { v.edit("rooms/bg2.json", "drwr3", [](json& o, json&) { o["name"] = "drwr33"; }); },
     "Bg2/drwr33: Zoom_Touch: the hot spot opens view 33, but there is no such view"},
    {"road_item_removed",
     [](Variant& v) {
         v.edit("rooms/bg2.json", "Bg2", [](json& o, json&) { removeChild(o["children"], "obj6"); });
         // The board's list is emptied as well, so that it names no removed object. The component
         // is picked by its position in the file, so reordering the board's components would send
         // this edit to another one.
         v.edit("rooms/bg2.json", "candle_board", [](json& o, json&) { o["components"][1]["show_arr"] = json::array(); });
     },
     "Bg1/key_hit1: HitScript: the key target takes item 6, but no collectable is that item"},
    {"door_starts_hidden",
     [](Variant& v) { v.edit("views/zoom20.json", "door2", [](json& o, json&) { o["active"] = false; }); },
     "zoom_container/zoom20/key_hit2/object/door2: Door_script: never reachable"},
    {"key_behind_its_own_door",
     [](Variant& v) {
         // Moves the key from Bg2 into Bg6. It is copied before removeChild destroys the original,
         // and the board's reference is then changed to the new path. Each edit reads its file
         // anew, so the second one on bg2.json keeps the first.
         json key;
         v.edit("rooms/bg2.json", "Bg2", [&](json& o, json&) {
             for (const json& c : o["children"])
                 if (c.value("name", "") == "obj6") key = c;
             removeChild(o["children"], "obj6");
         });
         key["active"] = true;
         v.edit("rooms/bg6.json", "Bg6", [&](json& o, json&) { o["children"].push_back(key); });
         v.edit("rooms/bg2.json", "candle_board", [](json& o, json&) { o["components"][1]["show_arr"] = {"Bg6/obj6"}; });
     },
     "Bg1/key_hit1: HitScript: never takes the key: needs item 6"},
    {"final_target_asks_for_missing_item",
     [](Variant& v) { v.edit("rooms/bg1_front_door.json", "front_board", [](json& o, json&) { o["components"][1]["hit_arr"] = {99}; }); },
     "Bg1/front_board: HitScript: the target takes item 99, but no collectable is that item"},
    {"duplicate_number",
     [](Variant& v) {
         v.edit("rooms/bg1.json", "Bg1", [](json& o, json&) {
             // A braced list of pairs that each start with a string becomes a JSON object, so
             // "components" needs one more pair of braces to be a list holding one object.
             o["children"].push_back({{"name", "obj13"}, {"collider", {{"size", {10, 10}}}}, {"components", {{{"type", "Object_Collect"}}}}});
         });
     },
     "Object_Collect: item 13 is also"},
    {"item_without_inventory_picture",
     [](Variant& v) { v.edit("inventory.json", "iBox", [](json& o, json&) { removeChild(o["children"], "6"); }); },
     "Bg2/obj6: Object_Collect: the slot template iBox has no picture '6'"},
    // Harmless edits.
    {"object_moved", [](Variant& v) { v.edit("rooms/bg2.json", "obj6", [](json& o, json&) { o["position"] = {-100, 20}; }); }, ""},
    {"text_changed",
     [](Variant& v) { v.edit("scene.json", "label", [](json& o, json&) { o["text"]["text"] = "title.play"; }); }, ""},
    {"decorative_object_added",
     [](Variant& v) {
         v.edit("rooms/bg1.json", "Bg1", [](json& o, json&) {
             o["children"].push_back({{"name", "vase"}, {"position", {10, 10}}, {"sprite", {{"picture", "pictures/item_gem.svg"}, {"order", 3}}}});
         });
     },
     ""},
    {"reachable_room_added",
     [](Variant& v) {
         v.edit("rooms/bg1.json", "Bg1", [](json& o, json& doc) {
             // The link is added before the room, because growing the document's object list may
             // move its elements and leave `o` referring to the old place.
             o["children"].push_back({{"name", "lnk9"}, {"collider", {{"size", {10, 10}}}}, {"components", {{{"type", "Bgmove"}}}}});
             doc["objects"].push_back({{"name", "Bg9"}, {"active", false}, {"components", {{{"type", "Bg_Enter"}, {"left_bg_num", 1}}}}});
         });
     },
     ""},
    {"children_reordered",
     [](Variant& v) { v.edit("rooms/bg2.json", "Bg2", [](json& o, json&) { std::reverse(o["children"].begin(), o["children"].end()); }); },
     ""},
};

INSTANTIATE_TEST_SUITE_P(BundledGame, CheckVariant, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A language's table that lacks keys plays (those texts show in English) and one that holds
// keys English does not have shows them nowhere: both are warnings that name the keys.
TEST(Check, ATextTableThatLacksKeysOrHasOthersIsAWarningNamingThem) {
    Variant v("text_table");
    json english = json::parse(std::ifstream(v.dir() / "lang" / "en.json"));
    json german = english;
    // Two keys are dropped and a misspelt one is added, which gives the counts 2 and 1 expected
    // below. The report lists missing keys in sorted order, so hints.bg2.3 comes first although it
    // is erased second.
    german.erase("title.play");
    german.erase("hints.bg2.3");
    german["title.plya"] = "Spielen";
    std::ofstream(v.dir() / "lang" / "de.json") << german.dump(2);
    const check::Report report = check::checkSceneFolder(v.dir().string(), registerGameComponents);
    EXPECT_TRUE(report.ok()) << report.text();
    const std::string file = (v.dir() / "lang" / "de.json").string();
    EXPECT_NE(report.text().find(file + ":1: de: warning: 2 keys of English missing, shown in English: hints.bg2.3, title.play\n"),
              std::string::npos) << report.text();
    EXPECT_NE(report.text().find(file + ":1: de: warning: 1 keys that English does not have, never shown: title.plya\n"),
              std::string::npos) << report.text();

    std::ofstream(v.dir() / "lang" / "de.json") << english.dump(2);
    EXPECT_EQ(check::checkSceneFolder(v.dir().string(), registerGameComponents).text().find("de.json"), std::string::npos)
        << "a whole table is no finding";
}

TEST(Check, TheBundledGameCanBeFinishedAndNamesEachFindingByFileAndLine) {
    const check::Report report = check::checkSceneFolder(kContent.string(), registerGameComponents);
    EXPECT_TRUE(report.ok()) << report.text();
    // The coin's chain is on the road: the niche opens only on the coin.
    for (const char* onTheRoad : {"Bg5/obj3:", "Bg5/machine_board:", "zoom_container/zoom11/machine:", "Bg1/obj9:"})
        EXPECT_EQ(report.text().find(onTheRoad), std::string::npos) << onTheRoad << " in\n" << report.text();
    // Warnings count here too: a passing report can still hold findings, and each has to give a
    // line and an object.
    for (const check::Finding& f : report.findings) {
        EXPECT_GT(f.line, 0) << f.text();
        EXPECT_FALSE(f.object.empty()) << f.text();
    }
}

}  // namespace
