// The window's live reload of the bundled game, headless: from a room file saved (written
// anew) to the next frame drawn at 1280x720, with the game in room 2 and a zoom view open
// before and after. The steps are the window's: a new engine loads the scene, the running
// game's state is kept, the old engine goes, the class-wide state is reset and handed the
// kept state, the scene starts and one frame runs and is drawn. The file watcher's settling
// time (0.1 s after the last write) comes on top of this.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/game_hooks.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/loader/scene_loader.h"
#include "platform/render/software_renderer.h"

namespace {

namespace fs = std::filesystem;

void ReloadToNextFrame(benchmark::State& state) {
    const fs::path root = fs::temp_directory_path() / "escape-reload-bench";
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(fs::path(ESCAPE_SOURCE_DIR) / "content", root / "scene", fs::copy_options::recursive);
    const std::string scene = (root / "scene").string(), roomFile = (root / "scene" / "rooms" / "bg2.json").string();
    std::stringstream text;
    text << std::ifstream(roomFile).rdbuf();
    const std::string room = text.str();

    eng::HeadlessBackend backend(eng::PlatformKind::Desktop, (root / "data").string());
    eng::SoftwareRenderer renderer;
    auto load = [&](eng::Engine& e) {
        registerGameComponents(e.registry());
        return eng::loadScene(e, scene).ok();
    };
    eng::resetAllStatics();
    game::PlayStart start;
    start.room = 2;
    start.zoom = 3;
    startGameAt(start);
    auto running = std::make_unique<eng::Engine>(backend);
    if (!load(*running)) return state.SkipWithError("the bundled scene does not load");
    running->scene().start();
    for (int i = 0; i < 3; ++i) running->step(1.0f / 60);
    renderer.render(running->buildDrawList(), running->assets(), 1280, 720);

    for (auto _ : state) {
        std::ofstream(roomFile, std::ios::trunc) << room;
        auto fresh = std::make_unique<eng::Engine>(backend);
        if (!load(*fresh)) return state.SkipWithError("the reload does not load");
        game::PlayStart kept = currentGamePlay(*running);
        running.reset();
        eng::resetAllStatics();
        startGameAt(std::move(kept));
        running = std::move(fresh);
        running->scene().start();
        running->step(1.0f / 60);
        benchmark::DoNotOptimize(renderer.render(running->buildDrawList(), running->assets(), 1280, 720));
    }
    if (currentGamePlay(*running).room != 2 || currentGamePlay(*running).zoom != 3)
        state.SkipWithError("the reload did not keep room 2 and view 3");
    running.reset();
    fs::remove_all(root);
}
BENCHMARK(ReloadToNextFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
