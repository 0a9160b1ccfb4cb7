// The game's identity: the name that its save file and its data folders are made from, the
// scene's top-level "game" key ({"name": N, "desktopFolder": D, "webFolder": W}). Two games
// never share a save: a scene that names no game gets a name of its own from where its
// folder is, which no named game can have (named games may not start with "unnamed-").
//
// Names and folders are used as file and folder names as they are: 1 to 64 letters, digits,
// '_', '-' and '.', starting with a letter or digit, with no ".." (so no separator, no
// parent step, no hidden file). A name that breaks the rule is a load problem, never
// rewritten; the derived name is made of allowed characters only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/loader/json_values.h"

namespace eng {

struct GameIdentity {
    std::string name;           // the save file is <data folder>/<name>.txt
    std::string desktopFolder;  // $XDG_DATA_HOME/<desktopFolder>; defaults to the name
    std::string webFolder;      // the web page's data folder /<webFolder> (its IndexedDB); defaults to the name
    bool named = false;         // false: derived from the scene folder's place
};

// Why `name` cannot name a game or a data folder, or nothing when it can.
std::optional<std::string> gameNameProblem(std::string_view name);

// The identity of a scene folder that names no game: "unnamed-" and 16 hexadecimal digits of
// a hash of the folder's absolute, normalised path, for the name and both folders.
GameIdentity derivedIdentity(const std::string& sceneDir);

// Reads the "game" value of a scene file; every problem goes to `where`, the top of the
// file, as field "game" or "game.KEY".
// Returns the identity only when there was no problem.
std::optional<GameIdentity> readGameIdentity(const Json& game, const ValueReader& where);

// The identity of the scene in `sceneDir` before it is loaded (the desktop's data folder is
// made ready while the scene loads): its scene.json's "game" key, or the derived identity
// when the file names none or cannot be read (the load then reports why).
GameIdentity peekGameIdentity(const std::string& sceneDir);

}  // namespace eng
