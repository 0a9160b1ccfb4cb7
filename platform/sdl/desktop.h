// The desktop build: an SDL2 window, drawing, sound, input, files and web requests.
// The phone flavour runs here too (PlatformKind::Android), as does a stand-in for the web
// page's functions (PlatformKind::Web), which only writes each call to the debug log.
#pragma once

#include <functional>
#include <string>

#include "platform/engine.h"

namespace eng {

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
    bool vsync = true;             // besides a 60 frames per second cap
    double httpTimeoutSeconds = 10;
    std::string urlOpener;         // empty: $ESCAPE_URL_OPENER, else xdg-open
    std::function<void()> firstFrameShown;  // called once, after the first frame is presented
};

// Opens the window, builds the engine, calls `setup` to load the scene into it (false: exit
// 1), then runs frames until the game or the window asks to quit. Returns the exit status.
// `setup` runs on a thread of its own while SDL starts and the window opens (so it must not
// use SDL); the engine is used on the calling thread only after it has returned.
// A data folder that cannot hold the save file is logged (where and why) and the player is
// asked first, in the window (save_warning.h); when they choose not to play without saving,
// the status is 1 and `setup` is not called.
int runDesktop(const DesktopOptions& options, const std::function<bool(Engine&)>& setup);

}  // namespace eng
