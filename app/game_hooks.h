// What the game adds to the program: its component types, its globals as the scenario
// runner reads them, and the reset of its class-wide state before a run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/field_table.h"
#include "state/play_start.h"
#include "platform/scene.h"

// Registers every component type that scene data may name.
void registerGameComponents(eng::ComponentRegistry& registry);

// The shown value of a game global for `expect global`: NAME ("current_bg") or
// NAME[INDEX] ("code_arr[3]"); none when the name is unknown or the index out of range.
std::optional<std::string> readGameGlobal(std::string_view name);

// Brings every class-wide field back to its program-start value before a run.
void resetGameForRun();

// Authoring (state/play_start.h): what the next start of the game resumes and where it opens.
void startGameAt(game::PlayStart start);
// Where the running game is, for a reload to start the new scene there.
game::PlayStart currentGamePlay(eng::Engine& engine);
// `goto room N [view Z]` and the room picker: "" or why it cannot.
std::string gotoGameRoom(eng::Engine& engine, int room, int zoom);
// The room numbers of the running scene (n of each object "Bg" + n under its canvas), in
// order, and the room shown (0: none, as on the title page).
std::vector<int> gameRooms(eng::Engine& engine);
int shownGameRoom(eng::Engine& engine);
// The names the scene's sound tables play on (AudioManager entries), for `expect playing`.
std::vector<std::string> gameSoundNames(const eng::Scene& scene);
