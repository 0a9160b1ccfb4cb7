// What each component type declares for `--check` (state/play_facts.h), held to what the
// component does in play. One row per declared rule that a scene exercises: the row names a
// small scene (the starter game, a copy of it with one edit, or the items scene of the game's
// tests), the component's object and the rule, how the player gets to where the rule's
// trigger is, and the trigger itself (a press, a drop, a room shown, a puzzle's answer).
//
// The harness reads the rule from the component's declaration, checks that none of its gives
// holds at the start, puts the game in a state where the rule's needs hold (an item is given
// into the inventory the way a collection gives it, a clue flag is set; a solved view is the
// trigger's own work), plays the trigger and checks that every need and every give now holds
// in the game's state. Where the rule has needs it plays again without them (holding only the
// row's decoy items) and checks that the trigger gives none of what the rule declares.
//
// Every type with a declaration has a row; a new component adds one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "items/box_add.h"
#include "puzzles/PuzzleBase.h"
#include "state/Global.h"
#include "state/play_facts.h"
#include "state/scene_util.h"
#include "tests/game/game_support.h"
#include "tests/game/items_support.h"

namespace {

namespace fs = std::filesystem;
using facts::Fact;
using facts::Kind;
using nlohmann::json;

enum class Scene {
    Starter,  // a copy of the game that escape-room --new writes
    Items,    // the items scene of the game's tests (tests/game/items_support.h)
};

// An edit of a starter copy: the object `name` of the file, through `edit`.
void editStarter(const fs::path& file, const std::string& name, const std::function<void(json&)>& edit) {
    json doc = json::parse(std::ifstream(file));
    const std::function<bool(json&)> find = [&](json& o) {
        if (o.value("name", "") == name) {
            edit(o);
            return true;
        }
        for (const char* list : {"objects", "children"})
            if (o.contains(list))
                for (json& c : o[list])
                    if (find(c)) return true;
        return false;
    };
    ASSERT_TRUE(find(doc)) << name << " in " << file;
    std::ofstream(file) << doc.dump(1);
}

// Room 1 gets a direct link "lnk2" to room 2.
void addLink(const fs::path& dir) {
    editStarter(dir / "rooms/bg1.json", "Bg1", [](json& o) {
        o["children"].push_back({{"name", "lnk2"}, {"position", {300, -40}}, {"collider", {{"size", {120, 120}}}},
                                 {"components", {{{"type", "Bgmove"}}}}});
    });
}

// The cabinet's lock marks clue 5 seen when solved.
void addLockHint(const fs::path& dir) {
    editStarter(dir / "views/zoom1.json", "lock", [](json& o) { o["components"][0]["saw_another_hint"] = 5; });
}

class FactsInPlay;

struct Row {
    const char* name;
    const char* declared;  // the type name the declaration is registered under
    Scene scene;
    const char* object;  // the object of the component
    const char* rule;    // the rule's `what`
    // What the player does without the rule's needs (the trigger then gives nothing); null
    // where the trigger needs nothing.
    const char* without;
    std::vector<int> holding;  // items held in both runs (what is dropped or pressed without the needs)
    // From the launch to where the trigger is; null: the trigger is the launch itself.
    std::function<void(FactsInPlay&)> reach;
    std::function<void(FactsInPlay&, bool needsMet)> act;
    std::function<void(const fs::path&)> edit = nullptr;  // of the starter copy
};

// Room 1's links and close-up: the starter's walkthrough presses.
const int kLockPresses[] = {1, 1, 1, 1, 2, 2, 3, 3, 3, 3, 3, 3, 3};  // 4 2 7

class FactsInPlay : public gametest::GameTest, public ::testing::WithParamInterface<Row> {
public:
    using GameTest::click;
    using GameTest::drag;
    using GameTest::dragTo;
    using GameTest::newGame;
    using GameTest::wait;

    ~FactsInPlay() override {
        std::error_code ec;
        if (!copy_.empty()) fs::remove_all(copy_, ec);
    }

    static std::string slot(int item) { return "inventory/Boxes/slot" + std::to_string(item) + "/" + std::to_string(item); }

    // Items scene: the room and the inventory shown, as Play does.
    void showItemsRoom() {
        for (const char* path : {"Bg1", "inventory", "inventory/Boxes"}) at(path).setActive(true);
        frames(2);
    }

    // The starter's cabinet lock, answered 4 2 7.
    void answerLock() {
        for (const int w : kLockPresses) {
            click("zoom_container/zoom1/lock/w" + std::to_string(w));
            wait(0.4);
        }
    }

    // An item into the inventory the way a collection puts it there.
    void giveItem(int n) {
        Global::inv_arr.add(n);
        game::setFlagAt(Global::obj_arr, n);
        global->Boxes.get<box_add>()->add_btn1();
        wait(1.1);
    }

    void start(const Row& row) {
        if (global) removeSaveFile();  // each run from a fresh start
        gametest::Launch how;
        if (row.scene == Scene::Items) {
            how.scene(gametest::itemsTestScene());
        } else {
            copy_ = fs::temp_directory_path() / ("escape_facts_" + std::string(row.name));
            fs::remove_all(copy_);
            fs::copy(fs::path(ESCAPE_SOURCE_DIR) / "app/starter", copy_, fs::copy_options::recursive);
            if (row.edit) row.edit(copy_);
            how.folder(copy_.string());
        }
        launch(how);
    }

    // The declared rule `what` of the row's component (fails the test when there is none).
    std::optional<facts::Rule> declaredRule(const Row& row) {
        const eng::GameObject o = std::string_view(row.object).empty() ? engine->scene().root() : at(row.object);
        if (!o) return std::nullopt;
        for (const auto& c : *o.components()) {
            const facts::DeclareFn* fn = facts::declarationFor(*c);
            if (!fn) continue;
            const bool under = c->type().name == row.declared ||
                               (std::string_view(row.declared) == "PuzzleBase" && dynamic_cast<const PuzzleBase*>(c.get()));
            EXPECT_TRUE(under) << row.object << ": " << c->type().name << " is not declared as " << row.declared;
            facts::Declaration d(*c, global);
            (*fn)(*c, d);
            for (const facts::Rule& r : d.rules())
                if (r.what == row.rule) return r;
            std::string rules;
            for (const facts::Rule& r : d.rules()) rules += " '" + r.what + "'";
            ADD_FAILURE() << row.object << " declares no rule '" << row.rule << "'; it declares" << rules;
            return std::nullopt;
        }
        ADD_FAILURE() << row.object << " has no component with a declaration";
        return std::nullopt;
    }

    // Whether a fact holds in the game's state now.
    bool holds(const Fact& f) const {
        switch (f.kind) {
            case Kind::Room:
                return Global::current_bg == f.number && facts::roomObject(*global, f.number).activeInHierarchy();
            case Kind::View:
                return Global::zoom && Global::current_zoom == f.number && facts::viewObject(*global, f.number).activeInHierarchy();
            case Kind::Inner:
                return Global::inner_open && Global::current_inner_num == f.number &&
                       facts::innerObject(*global, f.number).activeInHierarchy();
            case Kind::Item: {
                const std::vector<int> held = Global::inv_arr.items();
                return std::find(held.begin(), held.end(), f.number) != held.end();
            }
            case Kind::Seen: return game::flagAt(Global::seen_arr, f.number);
            case Kind::Solved: return game::flagAt(Global::code_arr, f.number);
            case Kind::Door: return game::flagAt(Global::door_arr, f.number);
            case Kind::Hit: return game::flagAt(Global::hit_arr, f.number);
            case Kind::Shown: return f.object.activeSelf();
            case Kind::End:
                return global->canvas("GameComplete").activeInHierarchy() || global->canvas("AndroidComplete").activeInHierarchy();
        }
        return false;
    }

    // Makes a need hold before the trigger; a solved view is the trigger's own work.
    static bool establishable(const Fact& f) { return f.kind == Kind::Item || f.kind == Kind::Seen; }
    void establish(const Fact& f) {
        if (f.kind == Kind::Item) giveItem(f.number);
        else if (f.kind == Kind::Seen) game::setFlagAt(Global::seen_arr, f.number);
    }

private:
    fs::path copy_;
};

TEST_P(FactsInPlay, TheTriggerGivesWhatTheRuleDeclaresOnlyWithItsNeeds) {
    const Row& row = GetParam();
    for (const bool met : {true, false}) {
        SCOPED_TRACE(met ? "with the rule's needs" : "without the rule's needs");
        start(row);
        const std::optional<facts::Rule> rule = declaredRule(row);
        ASSERT_TRUE(rule);
        if (met) {
            ASSERT_FALSE(rule->gives.empty()) << "the rule gives nothing";
        }
        if (!met && !row.without) {
            EXPECT_TRUE(rule->needs.empty()) << "the rule has needs, but the row plays no run without them";
            return;
        }
        if (!met) {
            EXPECT_FALSE(rule->needs.empty()) << "the rule declares no needs, but play needs something: " << row.without;
        }
        // The needs the harness makes hold are looked at before the trigger (a drop uses its
        // item up); the others (a view solved) are the trigger's work, looked at after it.
        const auto allHold = [this](const std::vector<Fact>& list, bool established) {
            return std::all_of(list.begin(), list.end(), [&](const Fact& f) { return establishable(f) != established || holds(f); });
        };
        bool needsBefore = true;
        if (row.act) {
            for (const Fact& f : rule->gives) EXPECT_FALSE(holds(f)) << facts::describe(f) << " holds at the start";
            if (row.reach) row.reach(*this);
            for (const int n : row.holding) giveItem(n);
            if (met)
                for (const Fact& f : rule->needs) establish(f);
            needsBefore = allHold(rule->needs, true);
            row.act(*this, met);
        }
        const bool needsHeld = needsBefore && allHold(rule->needs, false);
        if (met) {
            EXPECT_TRUE(needsHeld) << "the rule's needs did not all hold";
            for (const Fact& f : rule->gives) EXPECT_TRUE(holds(f)) << "declared " << facts::describe(f) << " but play does not give it";
        } else {
            EXPECT_FALSE(needsHeld) << "the run without the needs met them all";
            for (const Fact& f : rule->gives)
                EXPECT_FALSE(holds(f)) << facts::describe(f) << " holds though the rule's needs did not";
        }
    }
}

void toRoom2(FactsInPlay& p) {
    p.newGame();
    p.click("inventory/right_arw");
    p.wait(0.3);
}

const Row kRows[] = {
    {"Global_starts_on_the_title_page", "Global", Scene::Starter, "", "started", nullptr, {}, nullptr, nullptr},
    {"Title_play_shows_room_1", "Title", Scene::Starter, "Title", "play pressed", nullptr, {}, [](FactsInPlay&) {},
     [](FactsInPlay& p, bool) { p.newGame(); }},
    {"Bg_Enter_arrow_leads_to_its_room", "Bg_Enter", Scene::Starter, "Bg1", "shown", nullptr, {}, [](FactsInPlay& p) { p.newGame(); },
     [](FactsInPlay& p, bool) {
         p.click("inventory/right_arw");
         p.wait(0.3);
     }},
    {"Bg_Enter_shown_sets_its_clues_and_leads_back", "Bg_Enter", Scene::Starter, "Bg2", "shown", nullptr, {},
     [](FactsInPlay& p) { p.newGame(); },
     [](FactsInPlay& p, bool) {
         p.click("inventory/right_arw");
         p.wait(0.3);
         p.click("inventory/left_arw");
         p.wait(0.3);
     }},
    {"Bgmove_link_shows_its_room", "Bgmove", Scene::Starter, "Bg1/lnk2", "pressed", nullptr, {},
     [](FactsInPlay& p) { p.newGame(); },
     [](FactsInPlay& p, bool) {
         p.click("Bg1/lnk2");
         p.wait(0.3);
     },
     addLink},
    {"Zoom_Touch_press_opens_its_view", "Zoom_Touch", Scene::Starter, "Bg1/cabn1", "pressed", nullptr, {},
     [](FactsInPlay& p) { p.newGame(); },
     [](FactsInPlay& p, bool) {
         p.click("Bg1/cabn1");
         p.wait(0.3);
     }},
    {"Zoom_Touch_solved_view_shows_its_look_and_list", "Zoom_Touch", Scene::Starter, "Bg1/cabn1", "its view solved", "the view closed unsolved", {},
     [](FactsInPlay& p) { toRoom2(p); },  // the lock's clue seen on the way
     [](FactsInPlay& p, bool met) {
         p.click("inventory/left_arw");
         p.wait(0.3);
         p.click("Bg1/cabn1");
         p.wait(1.0);
         if (met) {
             p.answerLock();
         } else {
             p.click("zoom_container/zoom_close");
             p.wait(0.3);
         }
         p.wait(2.5);
     }},
    {"PuzzleBase_number_lock_solved_with_its_clue", "PuzzleBase", Scene::Starter, "zoom_container/zoom1/lock", "solved", "the lock answered before its clue is seen", {},
     [](FactsInPlay& p) { p.newGame(); },
     [](FactsInPlay& p, bool) {
         p.click("Bg1/cabn1");
         p.wait(1.0);
         p.answerLock();
         p.wait(1.5);
     },
     addLockHint},
    {"Object_Collect_press_takes_the_item", "Object_Collect", Scene::Items, "Bg1/obj3", "collected", nullptr, {},
     [](FactsInPlay& p) { p.showItemsRoom(); },
     [](FactsInPlay& p, bool) {
         p.click("Bg1/obj3");
         p.wait(1.5);
     }},
    {"Door_script_press_opens", "Door_script", Scene::Items, "Bg1/door1", "opened", nullptr, {}, [](FactsInPlay& p) { p.showItemsRoom(); },
     [](FactsInPlay& p, bool) {
         p.click("Bg1/door1");
         p.wait(1.0);
     }},
    {"Container_Zoom_item_opens_its_inner_view", "Container_Zoom", Scene::Items, "zoom_container", "item 9 pressed", "another item pressed", {8},
     [](FactsInPlay& p) { p.showItemsRoom(); },
     [](FactsInPlay& p, bool met) {
         p.dragTo(FactsInPlay::slot(met ? 9 : 8), {0, 0});
         p.wait(0.5);
     }},
    {"HitScript_board_takes_its_item", "HitScript", Scene::Items, "Bg1/board7", "completed", "another item dropped", {8},
     [](FactsInPlay& p) { p.showItemsRoom(); },
     [](FactsInPlay& p, bool met) {
         p.drag(FactsInPlay::slot(met ? 7 : 8), "Bg1/board7");
         p.wait(1.0);
     }},
    {"HitScript_board_takes_all_of_its_items", "HitScript", Scene::Items, "Bg1/multi_board", "completed", "another item dropped", {8},
     [](FactsInPlay& p) { p.showItemsRoom(); },
     [](FactsInPlay& p, bool met) {
         if (met) {
             for (const int n : {21, 22, 23}) {
                 p.drag(FactsInPlay::slot(n), "Bg1/multi_board/panel/" + std::to_string(n));
                 p.wait(1.0);
             }
         } else {
             p.drag(FactsInPlay::slot(8), "Bg1/multi_board/panel/21");
             p.wait(1.0);
         }
     }},
    {"HitScript_key_target_takes_the_key", "HitScript", Scene::Items, "Bg1/key_hit1", "takes the key", "another item dropped", {8},
     [](FactsInPlay& p) { p.showItemsRoom(); },
     [](FactsInPlay& p, bool met) {
         p.drag(FactsInPlay::slot(met ? 6 : 8), "Bg1/key_hit1");
         p.wait(3.0);  // the open look follows the padlock's 2.2 s
     }},
    {"HitScript_second_key_target_takes_the_key", "HitScript", Scene::Items, "Bg1/key_hit2", "takes the key", "another item dropped", {8},
     [](FactsInPlay& p) { p.showItemsRoom(); },
     [](FactsInPlay& p, bool met) {
         p.drag(FactsInPlay::slot(met ? 6 : 8), "Bg1/key_hit2");
         p.wait(3.0);  // the open look follows the padlock's 2.5 s
     }},
    {"HitScript_final_target_ends_the_game", "HitScript", Scene::Items, "Bg1/final_board", "completed", "another item dropped", {8},
     [](FactsInPlay& p) { p.showItemsRoom(); },
     [](FactsInPlay& p, bool met) {
         p.drag(FactsInPlay::slot(met ? 2 : 8), "Bg1/final_board");
         p.wait(8.0);
     }},
};

INSTANTIATE_TEST_SUITE_P(Declared, FactsInPlay, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A component type whose declaration no row plays is a declaration nothing holds to play.
TEST(FactsInPlayRows, EveryDeclaredTypeHasARow) {
    std::set<std::string> played;
    for (const Row& row : kRows) played.insert(row.declared);
    for (const std::string& type : facts::declaredTypes())
        EXPECT_TRUE(played.count(type)) << type << " declares facts but no row plays them";
}

}  // namespace
