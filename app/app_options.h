// The escape-room command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/runner/scenario_runner.h"
#include "platform/types.h"

namespace app {

struct AppOptions {
    bool help = false;
    bool version = false;   // print the program's name and version and exit
    bool headless = false;  // play --script on the headless backend
    bool tree = false;      // print the scene's hierarchy and exit
    bool check = false;     // check that the scene can be finished and exit
    bool components = false;  // print the reference of every component type and exit
    bool markdown = false;    // with components: as the Markdown of docs/components.md
    bool fullscreen = false;
    bool testMode = false;  // the game's developer test mode
    bool reportFirstFrame = false;  // print "first frame" once it is on screen (start-up timing)
    std::string script;
    std::optional<std::string> scene, dataDir, outDir;
    std::optional<std::string> newGame;  // --new DIR: write a starter game into DIR and exit
    std::optional<eng::PlatformKind> platform;
    std::optional<uint64_t> seed;
    double quitAfterSeconds = -1;
    double shotScale = 1;   // --shot-scale: screenshots at this fraction of the reference size
    int windowWidth = 1280, windowHeight = 720;  // --window WxH
    // Authoring: the window reloads the scene when its files change (--watch, --no-watch;
    // on by default in test mode); the game starts in a room or with a state.
    std::optional<bool> watch;
    int room = 0;                    // --room N: 0 for the title page
    std::optional<std::string> stateFile;  // --state FILE: an escape-save dump
    std::string language;                  // --lang TAG: this language, not the system's or the kept one
    bool watching() const { return watch.value_or(testMode); }
};

// Exit statuses: 0 success, 1 a scene, script or expectation failed, 2 a bad command line
// (and, from the headless runner, a data folder where nothing can be saved).
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

struct ParsedArgs {
    std::optional<AppOptions> options;  // none: `error` says why
    std::string error;
};

// `args` without the program name. Flags take their value as the next argument or after '='.
ParsedArgs parseArgs(const std::vector<std::string>& args);

std::string usageText(const std::string& program);

// The headless runner's settings from the command line (the default scene left empty).
eng::RunnerOptions runnerOptions(const AppOptions& o);

}  // namespace app
