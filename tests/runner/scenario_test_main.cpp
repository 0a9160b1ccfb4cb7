// scenario-test-runner: escape-room's headless runner with the test components instead of
// the game's, for the scripts that check the runner itself.
#include <iostream>

#include "app/app_options.h"
#include "platform/runner/scenario_runner.h"
#include "tests/runner/runner_components.h"

int main(int argc, char** argv) {
    const app::ParsedArgs parsed = app::parseArgs(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options || !parsed.options->headless) {
        std::cerr << "usage: scenario-test-runner --headless --script FILE [--out DIR] [--scene DIR]\n"
                  << parsed.error << "\n";
        return app::kExitUsage;
    }
    const app::AppOptions& o = *parsed.options;
    eng::RunnerOptions r = app::runnerOptions(o);
    eng::RunnerHooks hooks;
    hooks.registerComponents = runner_test::registerTestComponents;
    hooks.readGlobal = runner_test::readTestGlobal;
    hooks.resetGame = runner_test::resetTestGlobals;
    hooks.soundNames = runner_test::testSoundNames;
    return eng::runScenario(r, hooks, std::cout, std::cerr);
}
