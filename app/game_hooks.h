// What the game adds to the program: its component types, its globals as the scenario
// runner reads them, and the reset of its class-wide state before a run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/field_table.h"
#include "platform/scene.h"

// Registers every component type that scene data may name.
void registerGameComponents(eng::ComponentRegistry& registry);

// The shown value of a game global for `expect global`: NAME ("current_bg") or
// NAME[INDEX] ("code_arr[3]"); none when the name is unknown or the index out of range.
std::optional<std::string> readGameGlobal(std::string_view name);

// Brings every class-wide field back to its program-start value before a run.
void resetGameForRun();

// The names the scene's sound tables play on (AudioManager entries), for `expect playing`.
std::vector<std::string> gameSoundNames(const eng::Scene& scene);
