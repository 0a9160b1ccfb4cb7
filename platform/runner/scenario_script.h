// Scenario scripts for the headless runner: one command per line, read whole before anything
// runs so that a mistake anywhere stops the run before its first frame; every mistake of the
// script is reported, each with its line.
//
// Header directives (before the first command): scene DIR, platform desktop|web|android,
// data-dir DIR, data-from DIR, seed N, state FILE, language TAG. Commands: press/release/click PATH,
// drag PATH to PATH|X Y [over N], pointer X Y, down, up, key escape|f11, wait SECONDS,
// frames N, screenshot NAME, goto room N [view Z], and expect active|inactive PATH,
// expect field PATH COMPONENT FIELD == VALUE, expect global NAME == VALUE,
// expect text PATH == VALUE, expect [world] position|scale PATH == X Y [Z] [within T],
// expect children PATH == N, expect collider PATH == on|off|none, expect [no] log TEXT,
// expect log|page TEXT == N, expect next log|page TEXT, expect [no] sound NAME,
// expect [not] playing NAME, expect url TEXT, expect page TEXT. A path is one below the
// root ("Canvas/Bg1"), "#root" or "#templates/NAME[/...]". docs/scene-format.md has the details.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/types.h"

namespace eng {

enum class ScriptOp {
    Press, Release, Click, Drag, Pointer, Down, Up, Key, Wait, Frames, Screenshot,
    ExpectActive, ExpectInactive, ExpectField, ExpectGlobal, ExpectText,
    ExpectLog, ExpectNoLog, ExpectSound, ExpectNoSound, ExpectUrl, ExpectPage,
    ExpectPosition, ExpectScale, ExpectChildren, ExpectCollider, ExpectPlaying, ExpectNotPlaying,
    GotoRoom,
};

struct ScriptCommand {
    ScriptOp op = ScriptOp::Frames;
    int line = 0;
    std::string source;      // the line as written, trimmed
    std::string path, path2;  // objects (drag: from, to)
    std::string component, field;
    std::string text;        // global name, log/url/page text, sound name, screenshot name
    std::string value;       // the right-hand side of ==
    Vec2 point;              // pointer: reference pixels; drag to X Y: world units
    bool toPoint = false;    // drag: to `point` instead of `path2`
    int steps = 0;           // drag: frames of movement between press and release
    bool world = false;      // expect position / scale: world instead of local
    Vec3 vector;             // expect position / scale: the value wanted
    bool hasZ = false;       // ... with its z
    float tolerance = 0;     // ... within this much on each axis
    Key key = Key::Escape;
    int frames = 0;          // wait and frames
    int room = 0, zoom = 0;  // goto room N [view Z]
    int count = -1;          // expect log / page TEXT == N: the number of matching entries; -1 for "some"
    bool next = false;       // expect next log / page: after the entry the previous one of its kind matched
};

// The largest N of `expect log TEXT == N`.
inline constexpr int kMaxExpectedCount = 1000000;

// A drag moves the pointer over this many frames unless it says `over N`.
inline constexpr int kDefaultDragSteps = 5;
inline constexpr int kMaxDragSteps = 600;
// `expect position` and `expect scale` allow this much on each axis unless told `within T`.
inline constexpr float kDefaultTolerance = 0.001f;

struct ScenarioScript {
    std::string file;  // as named to the runner
    std::string dir;   // the script's folder: relative paths in directives resolve here
    std::optional<std::string> scene, dataDir, dataFrom;  // as written
    std::optional<std::string> stateFile;                 // 'state FILE', as written
    std::optional<std::string> language;                  // 'language TAG'; none: English
    std::optional<PlatformKind> platform;
    std::optional<uint64_t> seed;
    bool testMode = false;  // a 'test-mode' line
    std::vector<ScriptCommand> commands;
};

// A wait or frames command runs at most this many frames, so a script cannot hang the runner.
inline constexpr int kMaxFramesPerCommand = 100000;
inline constexpr double kFramesPerSecond = 60;

// The script, or none with `error` holding every mistake as "FILE:LINE: message", one a line.
std::optional<ScenarioScript> parseScript(std::string_view text, const std::string& file, std::string& error);

std::optional<PlatformKind> parsePlatformKind(std::string_view name);

}  // namespace eng
