// escape-room --new DIR: a small complete game to start from, copied from the starter
// template (app/starter/ in the source tree, installed beside the bundled game). The copy
// gets a name of its own (from DIR's folder name, so two starters made in two folders keep
// two saves) and a push application id of its own; everything else is the template's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// The game's name for a starter made in `dir`: its folder name with every character that
// a game's name may not hold replaced by '_' (platform/loader/game_identity.h), or
// "My_Escape_Room" when nothing usable is left.
std::string starterName(const std::string& dir);

// Copies `templateDir` into `dir` (created when missing; refused when it exists and is not
// an empty folder). Returns why it could not, or nothing when the game is written.
std::optional<std::string> writeStarter(const std::string& templateDir, const std::string& dir, uint64_t seed);

}  // namespace app
