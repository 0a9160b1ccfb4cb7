// Plays the commands of a parsed scenario script on a started scene, frame by frame.
#pragma once

#include <ostream>
#include <string>

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/runner/scenario_runner.h"
#include "platform/runner/scenario_script.h"

namespace eng {

inline constexpr float kFrameSeconds = 1.0f / 60.0f;

// Checks what can be checked once the component types are known: every `expect field`
// names a registered type and one of its fields. Returns "FILE:LINE: message" or "".
std::string checkScriptAgainstTypes(const ScenarioScript& script, const ComponentRegistry& registry);

// Checks what can be checked once the scene is loaded: every `expect [not] playing` names one
// of `sounds`, the keys its sounds play on. Returns one "FILE:LINE: message" line per problem.
std::string checkScriptAgainstSounds(const ScenarioScript& script, const std::vector<std::string>& sounds);

// The object a script path names: "Canvas/Bg1" below the root, "#root", "#templates/NAME/...".
GameObject findScriptObject(const Scene& scene, const std::string& path);

class ScenarioPlayer {
public:
    ScenarioPlayer(Engine& engine, HeadlessBackend& backend, const ScenarioScript& script, const RunnerHooks& hooks,
                   std::string outDir, std::ostream& err, float shotScale = 1)
        : engine_(engine), backend_(backend), script_(script), hooks_(hooks), outDir_(std::move(outDir)), err_(err),
          shotScale_(shotScale) {}

    // Runs every command. A failed expectation is reported and the run goes on; an action
    // that cannot be done (no such object, an inactive one, no collider or one that is off,
    // a press that another object takes, screenshot not written) is reported and stops the
    // run. Returns the number of failures.
    int run();
    int expectations() const { return expectations_; }

private:
    bool execute(const ScriptCommand& c);  // false: stop the run
    void step(int frames = 1);
    bool actionFailed(const ScriptCommand& c, const std::string& why);
    void check(const ScriptCommand& c, bool ok, const std::string& expected, const std::string& got);
    // The centre of an object's collider in reference pixels, or none with `why`.
    std::optional<Vec2> pressPoint(const std::string& path, std::string& why, GameObject* object = nullptr);
    // Presses at `at` for one frame; false, reported, when `o` could not or did not take it.
    bool pressAt(const ScriptCommand& c, GameObject o, Vec2 at);
    void expectEntry(const ScriptCommand& c, const std::vector<std::string>& entries, size_t& cursor,
                     const std::string& noun, const std::string& shown);
    Vec2 worldToScreen(Vec2 world) const;
    void expectField(const ScriptCommand& c);
    void expectVector(const ScriptCommand& c);
    void expectSound(const ScriptCommand& c, bool played);

    Engine& engine_;
    HeadlessBackend& backend_;
    const ScenarioScript& script_;
    const RunnerHooks& hooks_;
    std::string outDir_;
    std::ostream& err_;
    float shotScale_ = 1;
    int failures_ = 0;
    int expectations_ = 0;
    size_t soundCursor_ = 0;  // `expect sound` looks at sounds played after the last one it matched
    size_t logCursor_ = 0, pageCursor_ = 0;  // `expect next log / page` looks from here
};

}  // namespace eng
