#include "app/game_hooks.h"

#include <algorithm>

#include "items/items_area.h"
#include "platform/engine.h"
#include "platform/ui_button.h"
#include "puzzles/puzzles_area.h"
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
