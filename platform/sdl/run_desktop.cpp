// The desktop frame loop: events to input, one engine step per frame with the measured
// time, and a 60 frames per second cap that sleeps instead of spinning.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <utility>

#include "platform/data_folder.h"
#include "platform/sdl/data_dir.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/desktop_backend.h"
#include "platform/sdl/save_warning.h"

namespace eng {

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameSeconds = 1.0 / 60;
constexpr double kMaxStepSeconds = 0.1;  // a stall (a dragged window, a breakpoint) is not a jump in time

double secondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

uint64_t clockSeed() {
    const auto now = static_cast<uint64_t>(Clock::now().time_since_epoch().count());
    return now ? now : 1;
}

// Builds the backend and the engine, loads the scene and opens the window. Nothing made
// here touches SDL before `startSdl` has run; everything SDL-made is freed before it returns.
int runWithSdl(const DesktopOptions& options, const std::function<bool(Engine&)>& setup,
               const std::function<bool()>& startSdl) {
    DesktopBackendOptions b;
    b.platform = options.platform;
    b.dataDir = desktop::dataDirFromEnvironment(options.dataDir, options.appName);
    b.cacheDir = desktop::cacheDirFromEnvironment(options.cacheDir, options.appName);
    b.httpTimeoutSeconds = options.httpTimeoutSeconds;
    b.urlOpener = options.urlOpener;
    DesktopBackend backend(b);  // its parts make nothing of SDL's until they are used

    EngineOptions engineOptions;
    engineOptions.seed = options.seed ? options.seed : clockSeed();
    engineOptions.testMode = options.testMode;
    Engine engine(backend, engineOptions);
    engine.log().setEcho(true);  // the desktop run is the developer's: show the debug log

    // With a usable data folder there is nothing to ask first, so the scene loads on another
    // thread while SDL starts and the window opens (each about 15 ms of the start). This
    // thread does not touch the engine until the load is done; game code never uses SDL.
    const auto problem = dataFolderProblem(b.dataDir);
    std::future<bool> loading;
    if (!problem) loading = std::async(std::launch::async, [&] { return setup(engine); });
    // The first frame's pictures are read from the cache folder meanwhile, on a thread of
    // their own (the backend's renderer is not used until the first frame).
    std::future<void> prefetching = std::async(std::launch::async, [&] { backend.prefetchPictures(); });
    const auto loaded = [&] {
        prefetching.wait();
        return !loading.valid() || loading.get();
    };

    if (!startSdl()) {
        loaded();
        return 1;
    }
    desktop::WindowOptions w;
    w.title = options.title;
    w.width = options.width;
    w.height = options.height;
    w.fullscreen = options.fullscreen;
    w.vsync = options.vsync;
    std::string error;
    const bool windowOpen = backend.openWindow(w, &error);  // a failure is reported there
    if (!loaded() || !windowOpen) return 1;

    backend.attach(engine);
    struct Detach {
        DesktopBackend& b;
        ~Detach() { b.detach(); }  // the engine goes before the backend
    } detach{backend};
    backend.openAudio();

    if (problem) {
        engine.log().write("data folder " + b.dataDir + " cannot be used: " + *problem + "; progress cannot be saved");
        if (!desktop::askToPlayWithoutSaving(backend, engine, desktop::noSaveMessage(*problem))) {
            engine.log().write("quit: the player chose not to play without saving");
            return 1;
        }
        engine.log().write("data folder: playing on without saving, as the player chose");
        if (!setup(engine)) return 1;
    }
    engine.scene().start();

    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    bool firstFrame = true;
    for (;;) {
        const Clock::time_point frameStart = Clock::now();
        backend.pumpEvents();
        if (backend.closeRequested() || engine.quitRequested()) break;
        const double dt = std::clamp(secondsBetween(last, frameStart), 0.0, kMaxStepSeconds);
        last = frameStart;
        engine.step(static_cast<float>(dt));
        if (options.firstFrameShown && std::exchange(firstFrame, false)) options.firstFrameShown();
        if (backend.closeRequested() || engine.quitRequested()) break;
        const Clock::time_point frameEnd = Clock::now();
        if (options.quitAfterSeconds > 0 && secondsBetween(start, frameEnd) >= options.quitAfterSeconds) break;
        const double rest = kFrameSeconds - secondsBetween(frameStart, frameEnd);
        if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000));
    }
    return 0;
}

}  // namespace

int runDesktop(const DesktopOptions& options, const std::function<bool(Engine&)>& setup) {
    bool started = false;
    const int status = runWithSdl(options, setup, [&] {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "desktop: cannot start SDL: %s\n", SDL_GetError());
            return false;
        }
        return started = true;
    });
    if (started) SDL_Quit();
    return status;
}

}  // namespace eng
