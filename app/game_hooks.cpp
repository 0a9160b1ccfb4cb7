#include "app/game_hooks.h"

#include <algorithm>

#include "items/Door_script.h"
#include "items/HitScript.h"
#include "items/Object_Collect.h"
#include "items/items_area.h"
#include "platform/engine.h"
#include "platform/ui_button.h"
#include "puzzles/PuzzleBase.h"
#include "puzzles/puzzles_area.h"
#include "scenes/Bgmove.h"
#include "scenes/Click_fun.h"
#include "scenes/Menu_Script.h"
#include "scenes/Zoom_Touch.h"
#include "scenes/view_navigation.h"
#include "scenes/AudioManager.h"
#include "scenes/scenes_area.h"
#include "services/services_area.h"
#include "state/global_fields.h"
#include "state/Global.h"
#include "state/state_area.h"
#include "state/whole_number.h"

void registerGameComponents(eng::ComponentRegistry& registry) {
    registry.add(eng::UiButton::Type());
    register_state(registry);
    register_services(registry);
    register_scenes(registry);
    register_items(registry);
    register_puzzles(registry);
}

std::optional<std::string> readGameGlobal(std::string_view name) { return readGlobalField(name); }

void resetGameForRun() { eng::resetAllStatics(); }

namespace {

Global* sceneGlobal(eng::Engine& engine) { return engine.scene().root().get<Global>(); }

}  // namespace

void startGameAt(game::PlayStart start) { game::next_start() = std::move(start); }

game::PlayStart currentGamePlay(eng::Engine& engine) {
    Global* g = sceneGlobal(engine);
    return g ? game::current_play(*g) : game::PlayStart{};
}

std::string gotoGameRoom(eng::Engine& engine, int room, int zoom) {
    Global* g = sceneGlobal(engine);
    if (!g) return "the scene has no Global";
    return game::go_to_room(*g, room, zoom);
}

std::vector<int> gameRooms(eng::Engine& engine) {
    std::vector<int> rooms;
    Global* g = sceneGlobal(engine);
    if (!g || !g->Canvas) return rooms;
    for (int i = 0; i < g->Canvas.childCount(); ++i) {
        const std::string name = g->Canvas.child(i).name();
        if (name.size() > 2 && name.starts_with("Bg"))
            if (auto n = game::readWholeNumber(std::string_view(name).substr(2), game::kSignedNumber); n && *n > 0)
                rooms.push_back(*n);
    }
    std::sort(rooms.begin(), rooms.end());
    rooms.erase(std::unique(rooms.begin(), rooms.end()), rooms.end());
    return rooms;
}

int shownGameRoom(eng::Engine& engine) { return currentGamePlay(engine).room; }

std::vector<std::string> gameSoundNames(const eng::Scene& scene) {
    std::vector<std::string> names;
    scene.forEach([&names](eng::GameObject o) {
        if (const auto* table = o.get<AudioManager>())
            for (const auto& s : table->sounds) names.push_back(s.name);
    });
    return names;
}

namespace {

bool underPuzzle(eng::GameObject o) {
    for (eng::GameObject p = o.parent(); p; p = p.parent())
        if (const auto* cs = p.components())
            for (const auto& c : *cs)
                if (eng::componentAs<const PuzzleBase>(*c)) return true;
    return false;
}

// The saved flag arrays, in the save file's order.
struct FlagArray {
    const char* name;
    std::vector<bool>* flags;
};
const FlagArray kFlagArrays[] = {
    {"hit_arr", &Global::hit_arr},   {"obj_arr", &Global::obj_arr},   {"obj_eff_arr1", &Global::obj_eff_arr1},
    {"seen_arr", &Global::seen_arr}, {"code_arr", &Global::code_arr}, {"door_arr", &Global::door_arr},
};

}  // namespace

eng::ColliderKind gameColliderKind(eng::GameObject o) {
    using K = eng::ColliderKind;
    if (o.get<Bgmove>()) return K::Link;
    if (o.get<Zoom_Touch>()) return K::HotSpot;
    if (o.get<Object_Collect>()) return K::Collectable;
    if (o.get<Door_script>()) return K::Door;
    if (o.get<HitScript>()) return K::Target;
    if (o.get<eng::UiButton>() || o.get<Click_fun>() || o.get<Menu_Script>()) return K::Button;
    if (underPuzzle(o)) return K::PuzzlePiece;
    return K::Other;
}

std::vector<eng::FlagRow> gameFlagRows(eng::Engine& engine) {
    std::vector<eng::FlagRow> rows;
    if (!sceneGlobal(engine)) return rows;
    for (const FlagArray& a : kFlagArrays) rows.push_back({a.name, *a.flags, ""});
    std::string items;
    for (const int item : Global::inv_arr) items += (items.empty() ? "" : " ") + std::to_string(item);
    rows.push_back({"inv_arr", {}, items.empty() ? "(empty)" : items});
    return rows;
}

std::string toggleGameFlag(eng::Engine& engine, size_t row, size_t index) {
    Global* g = sceneGlobal(engine);
    if (!g) return "the scene has no Global";
    if (row >= std::size(kFlagArrays)) return "row " + std::to_string(row) + " holds no flags";
    std::vector<bool>& flags = *kFlagArrays[row].flags;
    if (index >= flags.size()) return std::string(kFlagArrays[row].name) + " has no flag " + std::to_string(index);
    flags[index] = !flags[index];
    g->SaveGame();
    engine.log().write(std::string("overlay: ") + kFlagArrays[row].name + "[" + std::to_string(index) + "] = " +
                       (flags[index] ? "true" : "false") + ", saved");
    return "";
}
