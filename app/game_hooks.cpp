#include "app/game_hooks.h"

#include "items/items_area.h"
#include "platform/engine.h"
#include "platform/ui_button.h"
#include "puzzles/puzzles_area.h"
#include "scenes/AudioManager.h"
#include "scenes/scenes_area.h"
#include "services/services_area.h"
#include "state/global_fields.h"
#include "state/state_area.h"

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

std::vector<std::string> gameSoundNames(const eng::Scene& scene) {
    std::vector<std::string> names;
    scene.forEach([&names](eng::GameObject o) {
        if (const auto* table = o.get<AudioManager>())
            for (const auto& s : table->sounds) names.push_back(s.name);
    });
    return names;
}
