// The desktop build: an SDL2 window, drawing, sound, input, files and web requests.
// The phone flavour runs here too (PlatformKind::Android), as does a stand-in for the web
// page's functions (PlatformKind::Web), which only writes each call to the debug log.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/debug_view.h"
#include "platform/engine.h"
#include "platform/loader/scene_loader.h"

namespace eng {

// Authoring in the window: reloading the scene when its files change, keeping the running
// game's state, the test mode's room picker (F2, Up/Down, Enter) and its debug overlay (F1;
// debug_overlay.h: dragging writes positions back, Ctrl+Z undoes). The game says what a load,
// keeping its state, a room, a collider's kind and its flags are; the window decides when.
struct LiveScene {
    bool watch = false;  // reload on a saved change of any file the load read
    // Loads the scene into a new engine (component types included), not started: false with
    // the problems, one a line as --tree prints them; `files` gets every file it read and
    // `sources` where each object is written (for the overlay's write-back).
    std::function<bool(Engine& fresh, std::string& problems, std::vector<std::string>& files,
                       std::vector<ObjectSource>& sources)>
        load;
    // Just before the running engine is replaced by one that loaded: what to keep of it.
    std::function<void(Engine& running)> keep;
    // After the running engine has gone, before the new one starts: hand it what was kept.
    std::function<void()> resume;
    // The room picker, in test mode: the rooms, the one shown (0: none), going to one ("" or why not).
    std::function<std::vector<int>(Engine&)> rooms;
    std::function<int(Engine&)> shownRoom;
    std::function<std::string(Engine&, int room)> gotoRoom;
    // The debug overlay, in test mode: a collider's kind, the flag panel's rows and a click on
    // one of its flags ("" or why not).
    std::function<ColliderKind(GameObject)> colliderKind;
    std::function<std::vector<FlagRow>(Engine&)> flagRows;
    std::function<std::string(Engine&, size_t row, size_t index)> toggleFlag;
    // Called after each reload, good or not, with its time from the change being noticed
    // to the next frame drawn.
    std::function<void(bool ok, double seconds)> reloaded;
};

struct DesktopOptions {
    PlatformKind platform = PlatformKind::Desktop;
    std::string dataDir;          // empty: $XDG_DATA_HOME (or ~/.local/share) + "/" + appName
    std::string cacheDir;         // pictures kept between runs; empty: $ESCAPE_CACHE_DIR, else
                                  // $XDG_CACHE_HOME (or ~/.cache) + "/" + appName
    std::string appName = "escape-room";
    std::string title = "Escape Room";
    bool fullscreen = false;
    int width = 1280, height = 720;
    double quitAfterSeconds = -1;  // > 0: quit by itself after this long (for window tests)
    uint64_t seed = 0;             // 0: seeded from the clock
    bool testMode = false;         // see EngineOptions::testMode
    std::string language;          // --lang: see EngineOptions::language (the system's are read here)
    bool vsync = true;             // besides a 60 frames per second cap
    double httpTimeoutSeconds = 10;
    std::string urlOpener;         // empty: $ESCAPE_URL_OPENER, else xdg-open
    std::function<void()> firstFrameShown;  // called once, after the first frame is presented
    LiveScene live;
};

// Opens the window, builds the engine, calls `setup` to load the scene into it (false: exit
// 1), then runs frames until the game or the window asks to quit. Returns the exit status.
// `setup` runs on a thread of its own while SDL starts and the window opens (so it must not
// use SDL); the engine is used on the calling thread only after it has returned.
// A data folder that cannot hold the save file is logged (where and why) and the player is
// asked first, in the window (save_warning.h); when they choose not to play without saving,
// the status is 1 and `setup` is not called. With `options.live.load`, the first load is that
// (and `setup` is not called) and the window reloads as LiveScene says.
int runDesktop(const DesktopOptions& options, const std::function<bool(Engine&)>& setup);

}  // namespace eng
