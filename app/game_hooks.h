// What the game adds to the program: its component types, its globals as the scenario
// runner reads them, and the reset of its class-wide state before a run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/debug_view.h"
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

// The debug overlay (test mode): an object's kind by its components (Bgmove a room link or
// arrow, Zoom_Touch a hot spot, Object_Collect a collectable, Door_script a door, HitScript a
// drop target, UiButton, Click_fun or Menu_Script a button, else any object under a
// PuzzleBase a puzzle piece), the first of these that applies: a puzzle's own button is a button.
eng::ColliderKind gameColliderKind(eng::GameObject object);
// The flag arrays the save file keeps, each a row, then the inventory as a line of text.
std::vector<eng::FlagRow> gameFlagRows(eng::Engine& engine);
// Flips flag `index` of row `row` of gameFlagRows and saves as play saves: "" or why not.
std::string toggleGameFlag(eng::Engine& engine, size_t row, size_t index);
