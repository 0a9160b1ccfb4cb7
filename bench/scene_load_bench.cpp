// Loading the bundled game's scene, in the steps the web page times between its data folder
// being mounted and the game started: the engine with the game's component types, the scene
// read and checked (scene.json, its included files, picture heads), the staged scene built
// into the engine, and the scene's start. The scene is $ESCAPE_BENCH_SCENE, else the bundled game.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/game_hooks.h"
#include "bench/bench_scene.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/loader/file_bytes.h"
#include "platform/loader/scene_loader.h"

namespace {

using benchscene::benchScene;
using benchscene::loadAndStart;

std::string dataDir() { return (std::filesystem::temp_directory_path() / "escape-scene-load-bench").string(); }

// The engine and its component types: what runs before the loader is called.
void EngineWithGameTypes(benchmark::State& state) {
    const std::string data = dataDir();
    for (auto _ : state) {
        eng::resetAllStatics();
        eng::HeadlessBackend backend(eng::PlatformKind::Web, data);
        eng::Engine engine(backend);
        registerGameComponents(engine.registry());
        benchmark::DoNotOptimize(&engine);
    }
}
BENCHMARK(EngineWithGameTypes)->Unit(benchmark::kMicrosecond);

// Times `load` alone, each round on a new engine with the game's types made outside the
// timing; a result other than `expectOk` ends the benchmark with `failure`.
template <class Load>
void timeLoads(benchmark::State& state, Load load, bool expectOk, const std::string& failure) {
    const std::string data = dataDir();
    for (auto _ : state) {
        state.PauseTiming();
        eng::resetAllStatics();
        {
            eng::HeadlessBackend backend(eng::PlatformKind::Web, data);
            eng::Engine engine(backend);
            registerGameComponents(engine.registry());
            state.ResumeTiming();
            const eng::LoadResult loaded = load(engine);
            state.PauseTiming();
            if (loaded.ok() != expectOk) {
                state.SkipWithError((failure + (loaded.ok() ? "" : ":\n" + loaded.report())).c_str());
                break;
            }
        }
        state.ResumeTiming();
    }
}

// loadScene alone (read, check, build).
void LoadScene(benchmark::State& state) {
    const std::string scene = benchScene();
    timeLoads(state, [&](eng::Engine& engine) { return eng::loadScene(engine, scene); }, true, "cannot load " + scene);
    state.SetLabel(scene);
}
BENCHMARK(LoadScene)->Unit(benchmark::kMillisecond);

// A scene with problems: everything is read and checked, nothing is built. The same scene
// text with one unknown key at its top, so the whole tree is still walked.
void LoadSceneRefused(benchmark::State& state) {
    const std::string scene = benchScene();
    std::string text = eng::readFileBytes(scene + "/scene.json").value_or("");
    const size_t brace = text.find('{');
    if (brace == std::string::npos) {
        state.SkipWithError("scene.json cannot be read or is not an object");
        return;
    }
    text.insert(brace + 1, "\"not a key\": 1,");
    timeLoads(state, [&](eng::Engine& engine) { return eng::loadSceneFromString(engine, text, scene); }, false,
              "the changed scene loaded");
}
BENCHMARK(LoadSceneRefused)->Unit(benchmark::kMillisecond);

// What the web page does once its data folder is mounted: engine, types, load, start.
void LoadAndStart(benchmark::State& state) {
    const std::string scene = benchScene(), data = dataDir();
    for (auto _ : state) {
        eng::resetAllStatics();
        eng::HeadlessBackend backend(eng::PlatformKind::Web, data);
        eng::Engine engine(backend);
        if (!loadAndStart(state, engine, scene)) break;
        benchmark::DoNotOptimize(&engine);
    }
    state.SetLabel(scene);
}
BENCHMARK(LoadAndStart)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
