// The headless runner: plays a scenario script against a scene on a HeadlessBackend in
// simulated time, 60 frames per second with dt exactly 1/60 s, and checks its expectations.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace eng {

// What the game supplies to a run.
struct RunnerHooks {
    std::function<void(ComponentRegistry&)> registerComponents;
    // The shown value of a game global ("current_bg", "code_arr[3]"); none when unknown.
    std::function<std::optional<std::string>(std::string_view)> readGlobal;
    // Brings the game's class-wide state back to its program-start values.
    std::function<void()> resetGame;
    // A start elsewhere than the title page, asked for before the scene starts: the state of
    // `stateFile` (empty: none) resumed instead of the save file, and room `room` (0: none)
    // opened on the first frame. "" or what is wrong with the file.
    std::function<std::string(const std::string& stateFile, int room)> startAt;
    // `goto room N [view Z]` on the running scene: "" or why it cannot.
    std::function<std::string(Engine&, int room, int zoom)> gotoRoom;
    // The keys that the loaded scene's components play sounds on (an object's audio part
    // plays on the object's path, which the runner adds itself), so that `expect playing`
    // can refuse a name that is no sound of the scene before the run.
    std::function<std::vector<std::string>(const Scene&)> soundNames;
};

struct RunnerOptions {
    std::string scriptPath;
    // Command-line settings; each wins over the script's header directive of the same name.
    std::optional<std::string> sceneDir, dataDir;
    std::optional<PlatformKind> platform;
    std::optional<uint64_t> seed;
    bool testMode = false;           // --test-mode; the script's 'test-mode' line asks for it too
    std::string outDir = ".";        // where screenshots go
    float shotScale = 1;             // screenshots at this fraction of the reference resolution
    std::string defaultSceneDir;     // used when neither the options nor the script name a scene
    std::optional<std::string> stateFile;  // --state FILE: wins over the script's 'state FILE'
    std::string language;                  // --lang TAG: wins over the script's 'language TAG'
    int room = 0;                    // --room N: the game opens in room N (0: its title page)
};

// The status of a run whose data folder cannot be used (a file, a path under a file, a
// folder without write access or on a read-only mount), as for a bad command line.
inline constexpr int kRunnerBadDataFolder = 2;

// Runs the script. Failed expectations go to `err` as "FILE:LINE: expected ..., got ...";
// a summary goes to `out`. Returns 0 when every expectation held, else 1;
// kRunnerBadDataFolder, with the reason in `err`, before the first frame.
int runScenario(const RunnerOptions& options, const RunnerHooks& hooks, std::ostream& out, std::ostream& err);

}  // namespace eng
