#include "app/game_hooks.h"

#include "platform/engine.h"

void registerGameComponents(eng::ComponentRegistry&) {}

std::optional<std::string> readGameGlobal(std::string_view) { return std::nullopt; }

void resetGameForRun() { eng::resetAllStatics(); }
