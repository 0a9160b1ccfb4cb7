// Loading a scene folder (scene.json plus its pictures and sounds) into an engine. The whole
// scene is read and checked first; only when no problem was found are the objects, parts,
// components and assets added to the engine, so a failed load leaves the engine untouched.
// The scene is not started. docs/scene-format.md describes the format.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/loader/load_problem.h"

namespace eng {

// Reads `sceneDir`/scene.json. Component types come from engine.registry().
LoadResult loadScene(Engine& engine, const std::string& sceneDir);

// The same from text in memory; asset names resolve against `sceneDir`, and problems name
// `fileLabel` as their file.
LoadResult loadSceneFromString(Engine& engine, std::string_view json, const std::string& sceneDir,
                               const std::string& fileLabel = "scene.json");

}  // namespace eng
