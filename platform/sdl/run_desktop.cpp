// The desktop frame loop: events to input, one engine step per frame with the measured
// time, and a 60 frames per second cap that sleeps instead of spinning.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <utility>

#include "platform/data_folder.h"
#include "platform/sdl/data_dir.h"
#include "platform/sdl/debug_overlay.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/desktop_backend.h"
#include "platform/sdl/file_watcher.h"
#include "platform/sdl/notifier.h"
#include "platform/sdl/save_warning.h"
#include "platform/sdl/system_languages.h"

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
int runWithSdl(const DesktopOptions& options, const std::function<bool(Engine&)>& givenSetup,
               const std::function<bool()>& startSdl) {
    const LiveScene& live = options.live;
    std::vector<std::string> watched;  // what the last load read
    std::vector<ObjectSource> sources;  // where the running scene's objects are written
    const std::function<bool(Engine&)> setup = !live.load ? givenSetup : [&](Engine& e) {
        std::string problems;
        if (live.load(e, problems, watched, sources)) return true;
        std::fputs(problems.c_str(), stderr);
        return false;
    };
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
    engineOptions.languages = desktop::systemLanguages();
    engineOptions.language = options.language;
    auto running = std::make_unique<Engine>(backend, engineOptions);
    Engine& engine = *running;  // the first engine; a reload makes the next ones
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

    desktop::FileWatcher watcher;
    if (live.watch) {
        watcher.watch(watched);
        engine.log().write(std::string("watching ") + std::to_string(watched.size()) + " files of the scene" +
                           (watcher.usesInotify() ? "" : " (polling)"));
    }
    bool reloadFailed = false;
    std::optional<Clock::time_point> reloadStarted;  // a reload waiting for its frame to be drawn
    bool reloadOk = false;
    desktop::OverlayHooks overlayHooks{live.colliderKind, live.flagRows, live.toggleFlag, {}};
    overlayHooks.source = [&sources](GameObject o) -> std::optional<desktop::PlacedIn> {
        for (const ObjectSource& s : sources)
            if (s.object == o) return desktop::PlacedIn{s.file, s.line};
        return std::nullopt;
    };
    desktop::DebugOverlay overlay(std::move(overlayHooks));
    // A reload: the scene loads into an engine of its own; only when it loaded does it
    // replace the running one, which keeps playing (with the problems shown) otherwise.
    auto reload = [&](const std::vector<std::string>& changed) {
        reloadStarted = Clock::now();
        auto fresh = std::make_unique<Engine>(backend, engineOptions);
        fresh->log().setEcho(true);
        std::string problems;
        std::vector<std::string> files;
        std::vector<ObjectSource> freshSources;
        const bool ok = live.load(*fresh, problems, files, freshSources);
        // A failed load may not have reached every file; keep watching those it did read before.
        if (!ok) files.insert(files.end(), watched.begin(), watched.end());
        else watched = files;
        watcher.watch(files, !ok);
        reloadOk = ok;
        if (!ok) {
            running->log().write("reload: the scene does not load; the game goes on as it was:\n" + problems);
            std::vector<std::string> lines{"The scene does not load (the game goes on as it was); save to try again:"};
            for (size_t at = 0; at < problems.size();) {
                const size_t end = std::min(problems.find('\n', at), problems.size());
                if (end > at) lines.push_back(problems.substr(at, end - at));
                at = end + 1;
            }
            backend.setNotice(std::move(lines));
            reloadFailed = true;
            return;
        }
        if (live.keep) live.keep(*running);
        overlay.forget();  // its handles are the old scene's
        backend.detach();
        running.reset();
        sources = std::move(freshSources);
        if (live.resume) live.resume();
        backend.forgetFiles(changed);
        running = std::move(fresh);
        backend.attach(*running);
        running->scene().start();
        running->log().write("reload: the scene loaded again");
        if (reloadFailed) backend.setNotice({});
        reloadFailed = false;
    };

    // The room picker (test mode): F2 shows the rooms, Up and Down choose, Enter goes there.
    bool picking = false;
    size_t choice = 0;
    auto showPicker = [&] {
        const std::vector<int> rooms = live.rooms ? live.rooms(*running) : std::vector<int>{};
        if (rooms.empty()) return;
        choice = std::min(choice, rooms.size() - 1);
        std::string row;
        for (size_t i = 0; i < rooms.size(); ++i)
            row += (i == choice ? "[" : " ") + std::to_string(rooms[i]) + (i == choice ? "]" : " ");
        backend.setNotice({"Go to room (F2 closes, Up/Down choose, Enter goes):", row});
    };
    // The debug overlay (test mode): F1 shows it and gives it the primary button; Ctrl+Z undoes.
    auto overlayKey = [&](DesktopBackend::ToolKey k) {
        using K = DesktopBackend::ToolKey;
        if (k == K::Undo) {
            if (overlay.on()) overlay.undo(*running);
            return;
        }
        overlay.toggle(*running);
        if (!overlay.on()) {
            backend.setOverlay({}, {});
            return;
        }
        backend.setOverlay(
            [&](DesktopBackend::PointerPhase phase, Vec2 at) {
                using P = DesktopBackend::PointerPhase;
                return phase == P::Down ? overlay.press(*running, at)
                       : phase == P::Up ? overlay.release(*running, at)
                                        : overlay.move(*running, at);
            },
            [&](DrawList& list) { overlay.addTo(list, *running); });
    };
    auto pickerKeys = [&] {
        for (const DesktopBackend::ToolKey k : backend.takeToolKeys()) {
            if (k == DesktopBackend::ToolKey::Overlay || k == DesktopBackend::ToolKey::Undo) {
                if (options.testMode) overlayKey(k);
                continue;
            }
            if (!options.testMode || !live.rooms || !live.gotoRoom || reloadFailed) continue;
            const std::vector<int> rooms = live.rooms(*running);
            if (rooms.empty()) continue;
            using K = DesktopBackend::ToolKey;
            if (k == K::Picker) {
                picking = !picking;
                if (picking) {
                    const int shown = live.shownRoom ? live.shownRoom(*running) : 0;
                    const auto at = std::find(rooms.begin(), rooms.end(), shown);
                    choice = at == rooms.end() ? 0 : static_cast<size_t>(at - rooms.begin());
                } else {
                    backend.setNotice({});
                    continue;
                }
            } else if (!picking) {
                continue;
            } else if (k == K::Up) {
                choice = choice == 0 ? rooms.size() - 1 : choice - 1;
            } else if (k == K::Down) {
                choice = (choice + 1) % rooms.size();
            } else {
                picking = false;
                backend.setNotice({});
                const int room = rooms[std::min(choice, rooms.size() - 1)];
                if (const std::string why = live.gotoRoom(*running, room); !why.empty()) running->log().write(why);
                else running->log().write("room picker: room " + std::to_string(room));
                continue;
            }
            showPicker();
        }
    };

    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    bool firstFrame = true;
    for (;;) {
        const Clock::time_point frameStart = Clock::now();
        backend.pumpEvents();
        if (backend.closeRequested() || running->quitRequested()) break;
        pickerKeys();
        if (live.watch && live.load) {
            std::vector<std::string> changed;
            if (watcher.poll(&changed)) reload(changed);
        }
        const double dt = std::clamp(secondsBetween(last, frameStart), 0.0, kMaxStepSeconds);
        last = frameStart;
        running->step(static_cast<float>(dt));
        if (options.firstFrameShown && std::exchange(firstFrame, false)) options.firstFrameShown();
        if (reloadStarted) {
            const double took = secondsBetween(*reloadStarted, Clock::now());
            running->log().write("reload took " + std::to_string(static_cast<int>(took * 1000)) + " ms to the next frame");
            if (live.reloaded) live.reloaded(reloadOk, took);
            reloadStarted.reset();
        }
        if (backend.closeRequested() || running->quitRequested()) break;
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
        // SDL asks D-Bus for the session bus as it starts. Without one, libdbus would launch
        // a bus of its own (dbus-launch, forked from the game while the scene loads on
        // another thread). For that one call it is given an address where no bus can be, so
        // nothing is launched; the environment is put back after, for the programs the game
        // opens.
        const bool noBus = !desktop::sessionBusRunning();
        if (noBus) setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus", 1);
        const int init = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (noBus) unsetenv("DBUS_SESSION_BUS_ADDRESS");
        if (init != 0) {
            std::fprintf(stderr, "desktop: cannot start SDL: %s\n", SDL_GetError());
            return false;
        }
        return started = true;
    });
    if (started) SDL_Quit();
    return status;
}

}  // namespace eng
