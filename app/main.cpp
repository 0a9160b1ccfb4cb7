// escape-room: the desktop game, its phone and web flavours, the headless scenario runner
// and the scene listing for authors. `escape-room --help` lists the options.
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/content_dir.h"
#include "app/game_hooks.h"
#include "check/component_reference.h"
#include "check/scene_check.h"
#include "app/new_game.h"
#include "platform/headless/headless_backend.h"
#include "platform/loader/game_identity.h"
#include "platform/loader/scene_loader.h"
#include "platform/loader/scene_tree.h"
#include "platform/runner/scenario_runner.h"
#include "platform/sdl/desktop.h"

namespace {

int printTree(const app::AppOptions& o, const std::string& sceneDir) {
    eng::HeadlessBackend backend(o.platform.value_or(eng::PlatformKind::Desktop), o.dataDir.value_or(""));
    eng::Engine engine(backend);
    registerGameComponents(engine.registry());
    const eng::LoadResult loaded = eng::loadScene(engine, sceneDir);
    if (!loaded.ok()) {
        std::cerr << loaded.report();
        return app::kExitFailure;
    }
    std::cout << eng::formatTree(engine.scene());
    return 0;
}

int checkScene(const std::string& sceneDir) {
    const check::Report report = check::checkSceneFolder(sceneDir, registerGameComponents);
    std::cout << report.text();
    return report.ok() ? 0 : app::kExitFailure;
}

int printComponents(bool markdown) {
    eng::ComponentRegistry registry;
    registerGameComponents(registry);
    std::cout << check::formatReference(check::componentReference(registry),
                                        markdown ? check::ReferenceFormat::Markdown : check::ReferenceFormat::Text);
    return 0;
}

int runHeadless(const app::AppOptions& o, const std::string& contentDir) {
    eng::RunnerOptions r = app::runnerOptions(o);
    r.defaultSceneDir = contentDir;
    eng::RunnerHooks hooks;
    hooks.registerComponents = registerGameComponents;
    hooks.readGlobal = readGameGlobal;
    hooks.resetGame = resetGameForRun;
    return eng::runScenario(r, hooks, std::cout, std::cerr);
}

int runWindow(const app::AppOptions& o, const std::string& sceneDir) {
    eng::DesktopOptions d;
    d.platform = o.platform.value_or(eng::PlatformKind::Desktop);
    d.dataDir = o.dataDir.value_or("");
    d.appName = eng::peekGameIdentity(sceneDir).desktopFolder;  // each game its own data folder
    d.fullscreen = o.fullscreen;
    d.quitAfterSeconds = o.quitAfterSeconds;
    d.seed = o.seed.value_or(0);
    d.testMode = o.testMode;
    d.width = o.windowWidth;
    d.height = o.windowHeight;
    if (o.reportFirstFrame)
        d.firstFrameShown = [] {
            std::cout << "first frame" << std::endl;  // flushed: a benchmark reads it as it comes
        };
    return eng::runDesktop(d, [&](eng::Engine& engine) {
        registerGameComponents(engine.registry());
        const eng::LoadResult loaded = eng::loadScene(engine, sceneDir);
        if (!loaded.ok()) {
            std::cerr << loaded.report();
            return false;
        }
        return true;  // runDesktop starts the scene
    });
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 0 && argv[0] ? argv[0] : "escape-room";
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const app::ParsedArgs parsed = app::parseArgs(args);
    if (!parsed.options) {
        std::cerr << program << ": " << parsed.error << "\n" << app::usageText(program);
        return app::kExitUsage;
    }
    const app::AppOptions& o = *parsed.options;
    if (o.help) {
        std::cout << app::usageText(program);
        return 0;
    }
    if (o.components) return printComponents(o.markdown);
    if (o.newGame) {
        const std::string starter = app::findContentDir(app::executableDir(argc > 0 ? argv[0] : nullptr),
                                                        ESCAPE_STARTER_INSTALL_DIR, ESCAPE_STARTER_SOURCE_DIR);
        if (const auto why = app::writeStarter(starter, *o.newGame, o.seed.value_or(std::random_device{}()))) {
            std::cerr << program << ": --new: " << *why << "\n";
            return app::kExitFailure;
        }
        std::cout << "A new game is in " << *o.newGame << " (named " << app::starterName(*o.newGame)
                  << "); play it with: " << program << " --scene " << *o.newGame << "\n";
        return 0;
    }
    const std::string contentDir = app::findContentDir(
        app::executableDir(argc > 0 ? argv[0] : nullptr), ESCAPE_CONTENT_INSTALL_DIR, ESCAPE_CONTENT_SOURCE_DIR);
    if (o.tree) return printTree(o, o.scene.value_or(contentDir));
    if (o.check) return checkScene(o.scene.value_or(contentDir));
    if (o.headless) return runHeadless(o, contentDir);
    return runWindow(o, o.scene.value_or(contentDir));
}
