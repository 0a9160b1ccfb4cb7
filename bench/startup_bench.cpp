// Start-up of the game: from an empty process state to the first drawn frame of a scene
// folder (engine, scene loading and checking, scene start, the first frame step and its
// drawing at the reference resolution, pictures decoded on the way), and the peak resident
// memory that took. The scene is $ESCAPE_BENCH_SCENE, else the bundled game, else the plain
// test scene. The game's component types are registered as the game binary registers them.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_scene.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/loader/scene_loader.h"

namespace {

using benchscene::benchScene;
using benchscene::loadAndStart;

double peakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

void StartupToFirstFrame(benchmark::State& state) {
    const std::string scene = benchScene();
    const std::string data = (std::filesystem::temp_directory_path() / "escape-startup-bench").string();
    for (auto _ : state) {
        eng::resetAllStatics();
        eng::HeadlessBackend backend(eng::PlatformKind::Desktop, data);
        eng::Engine engine(backend);
        if (!loadAndStart(state, engine, scene)) break;
        engine.step(1.0f / 60);
        const eng::Bitmap& frame = backend.renderLastFrame();
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    state.counters["peak_rss_MiB"] = peakRssMiB();
    state.SetLabel(scene);
}
BENCHMARK(StartupToFirstFrame)->Unit(benchmark::kMillisecond);

// The whole desktop program: from fork and exec to the bundled game's first frame on the
// window (the child prints "first frame" once it is presented: --report-first-frame), and
// then to its exit right after it (--quit-after; the exit waits for the audio device to
// close, which is not part of the start). Peak resident memory is the child's. Needs a
// display (an X server or Xvfb in $DISPLAY); skipped without one.
// The pictures' cache folder is a private one ($ESCAPE_CACHE_DIR): a second start (filled
// by an untimed start first), a first start (emptied before each), and a start with a
// cache folder that cannot be made (every start rasterises, as before there was a cache).
struct Child {
    double firstFrameSeconds = -1, exitSeconds = 0;
    long peakKiB = 0;
    bool ok = false;
};

Child startDesktop(const std::string& data, const std::string& cache) {
    Child result;
    int out[2];
    if (::pipe(out) != 0) return result;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        ::setenv("ESCAPE_CACHE_DIR", cache.c_str(), 1);
        ::execl(ESCAPE_ROOM_BINARY, ESCAPE_ROOM_BINARY, "--data-dir", data.c_str(), "--quit-after", "0.001",
                "--report-first-frame", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    // Reads the child's output as it comes; the first frame is the moment its line ends.
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, size_t(n));
        if (result.firstFrameSeconds < 0 && text.find("first frame\n") != std::string::npos)
            result.firstFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    result.exitSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.peakKiB = usage.ru_maxrss;
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && result.firstFrameSeconds >= 0;
    return result;
}

enum class CacheFolder { Filled, Empty, Unusable };

void DesktopProcessFirstFrame(benchmark::State& state, CacheFolder folder) {
    const bool emptyCache = folder == CacheFolder::Empty;
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no $DISPLAY: run under xvfb-run");
        return;
    }
    const auto tmp = std::filesystem::temp_directory_path();
    const std::string data = (tmp / "escape-startup-bench-desktop").string();
    const std::string cache =
        folder == CacheFolder::Unusable ? "/dev/null/cache" : (tmp / "escape-startup-bench-cache").string();
    if (folder != CacheFolder::Unusable) std::filesystem::remove_all(cache);
    if (folder == CacheFolder::Filled && !startDesktop(data, cache).ok) {
        state.SkipWithError("escape-room did not show a first frame and exit cleanly");
        return;
    }
    long peakKiB = 0;
    double exitMs = 0;
    int runs = 0;
    for (auto _ : state) {
        if (emptyCache) {
            state.PauseTiming();
            std::filesystem::remove_all(cache);
            state.ResumeTiming();
        }
        const Child c = startDesktop(data, cache);
        if (!c.ok) {
            state.SkipWithError("escape-room did not show a first frame and exit cleanly");
            break;
        }
        state.SetIterationTime(c.firstFrameSeconds);
        exitMs += c.exitSeconds * 1000;
        ++runs;
        peakKiB = std::max(peakKiB, c.peakKiB);
    }
    state.counters["peak_rss_MiB"] = peakKiB / 1024.0;
    if (runs) state.counters["to_exit_ms"] = exitMs / runs;
}
BENCHMARK_CAPTURE(DesktopProcessFirstFrame, second_start, CacheFolder::Filled)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(DesktopProcessFirstFrame, first_start, CacheFolder::Empty)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(DesktopProcessFirstFrame, no_cache, CacheFolder::Unusable)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
