// The walkthrough of the bundled game (tests/scenarios/road/walkthrough.scenario) played in
// simulated time as the headless runner plays it: the whole road from the title page to the
// end screen, about three minutes of the game's time. It runs on one thread; to measure it on
// one core, pin it to an idle one: taskset -c 3 build/default/bench/walkthrough_bench. Three ways: without its screenshots (the game alone), with them
// at half the reference size (as its CTest test takes them) and at the full size. Each
// reports the wall time of one run and the peak resident memory of the process so far.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game_hooks.h"
#include "platform/runner/scenario_runner.h"

namespace {

namespace fs = std::filesystem;

const std::string kScript = ESCAPE_SOURCE_DIR "/tests/scenarios/road/walkthrough.scenario";

// The script without its screenshot lines, in the temporary folder (the scene named by the
// options, as the script's own relative header would name it from its folder).
std::string withoutScreenshots() {
    std::ifstream in(kScript);
    std::ostringstream out;
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("screenshot ") && !line.starts_with("#! writes:") && !line.starts_with("scene ")) out << line << '\n';
    const std::string path = (fs::temp_directory_path() / "escape-walkthrough-bench.scenario").string();
    std::ofstream(path) << out.str();
    return path;
}

double peakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void Walkthrough(benchmark::State& state, bool screenshots, float shotScale) {
    const std::string script = screenshots ? kScript : withoutScreenshots();
    const std::string out = (fs::temp_directory_path() / "escape-walkthrough-bench").string();
    eng::RunnerOptions options;
    options.scriptPath = script;
    options.sceneDir = ESCAPE_SOURCE_DIR "/content";
    options.outDir = out;
    options.shotScale = shotScale;
    eng::RunnerHooks hooks;
    hooks.registerComponents = registerGameComponents;
    hooks.readGlobal = readGameGlobal;
    hooks.resetGame = resetGameForRun;
    hooks.soundNames = gameSoundNames;
    for (auto _ : state) {
        std::ostringstream sink, errors;
        if (eng::runScenario(options, hooks, sink, errors) != 0) {
            state.SkipWithError(("the walkthrough failed:\n" + errors.str()).c_str());
            break;
        }
    }
    if (!screenshots) fs::remove(script);
    fs::remove_all(out);
    state.counters["peak_rss_MiB"] = peakRssMiB();
}

BENCHMARK_CAPTURE(Walkthrough, no_screenshots, false, 1.0f)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Walkthrough, half_size_screenshots, true, 0.5f)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Walkthrough, full_size_screenshots, true, 1.0f)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
