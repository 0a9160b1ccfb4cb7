// Loading a scene folder (scene.json plus its pictures and sounds) into an engine. The whole
// scene is read and checked first; only when no problem was found are the objects, parts,
// components and assets added to the engine, so a failed load leaves the engine untouched.
// The scene is not started. docs/scene-format.md describes the format.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/loader/load_problem.h"

namespace eng {

// Where an object of a loaded scene is written: the file, as problems name it, and the line
// where the object starts (0 when the file's text was left to the library's reader).
struct ObjectSource {
    GameObject object;
    std::string file;
    int line = 0;
};

// Reads `sceneDir`/scene.json. Component types come from engine.registry(). `sources`, when
// given, gets every built object's source, depth first, the templates last.
LoadResult loadScene(Engine& engine, const std::string& sceneDir, std::vector<ObjectSource>* sources = nullptr);

// The same from text in memory; asset names resolve against `sceneDir`, and problems name
// `fileLabel` as their file.
LoadResult loadSceneFromString(Engine& engine, std::string_view json, const std::string& sceneDir,
                               const std::string& fileLabel = "scene.json",
                               std::vector<ObjectSource>* sources = nullptr);

}  // namespace eng
