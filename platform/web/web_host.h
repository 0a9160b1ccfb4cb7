// Runs the game in a browser page. Start-up: the data folder is mounted on IndexedDB and
// loaded from it first (the game reads its save file at scene start); meanwhile the engine
// is built and `prepare` may do what needs no saved data (load the scene); once the folder
// is ready `setup` finishes (starts the scene), then the browser's animation frames drive
// Engine::step. Where IndexedDB is unavailable the game runs from memory and says so in
// the console. The page may call into the game by name at any time (see lib/page_bridge.js):
// calls that arrive before the game is set up are kept and delivered once it is.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/web/web_backend.h"

namespace eng::web {

struct WebOptions {
    WebBackendOptions backend;
    uint64_t seed = 0;  // 0: seeded from the clock
    bool testMode = false;  // see EngineOptions::testMode
    std::vector<std::string> languages;  // the browser's (navigator.languages); see EngineOptions
    std::string language;                // the page's lang parameter; see EngineOptions
};

// Returns once `prepare` has run; the page's event loop runs the game from then on. A
// `prepare` or `setup` that answers false stops the game (its last log line is the reason
// given to the page), after the data folder is ready, as a failed `setup` always did.
void runWeb(const WebOptions& options, std::function<bool(Engine&)> prepare, std::function<bool(Engine&)> setup);
// The same with nothing prepared: `setup` does it all once the data folder is ready.
void runWeb(const WebOptions& options, std::function<bool(Engine&)> setup);

}  // namespace eng::web
