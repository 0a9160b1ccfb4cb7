// What the start-up benchmarks share: the scene they load and the steps from a new engine to
// a started scene.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_hooks.h"
#include "platform/engine.h"
#include "platform/loader/scene_loader.h"

namespace benchscene {

// $ESCAPE_BENCH_SCENE, else the bundled game, else the plain test scene.
inline std::string benchScene() {
    if (const char* dir = std::getenv("ESCAPE_BENCH_SCENE"); dir && dir[0]) return dir;
    const std::string game = ESCAPE_SOURCE_DIR "/content";
    if (std::filesystem::exists(game + "/scene.json")) return game;
    return ESCAPE_SOURCE_DIR "/tests/scenes/plain";
}

// The game's component types (as the game binary registers them), the scene loaded and
// started; false, with the benchmark ended by the loader's report, when it does not load.
inline bool loadAndStart(benchmark::State& state, eng::Engine& engine, const std::string& scene) {
    registerGameComponents(engine.registry());
    const eng::LoadResult loaded = eng::loadScene(engine, scene);
    if (!loaded.ok()) {
        state.SkipWithError(("cannot load " + scene + ":\n" + loaded.report()).c_str());
        return false;
    }
    engine.scene().start();
    return true;
}

}  // namespace benchscene
