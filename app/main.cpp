// escape-room: the desktop game, its phone and web flavours, the headless scenario runner
// and the scene listing for authors. `escape-room --help` lists the options.
#include <iostream>
#include <random>
#include <memory>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/content_dir.h"
#include "app/game_hooks.h"
#include "check/component_reference.h"
#include "check/scene_check.h"
#include "app/new_game.h"
#include "app/state_file.h"
#include "escape_version.h"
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
    hooks.startAt = [](const std::string& stateFile, int room) {
        game::PlayStart start;
        start.room = room;
        if (!stateFile.empty()) {
            std::string error;
            start.saved = app::readStateFile(stateFile, error);
            if (!start.saved) return error;
        }
        startGameAt(std::move(start));
        return std::string();
    };
    hooks.gotoRoom = gotoGameRoom;
    hooks.soundNames = gameSoundNames;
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
    d.language = o.language;
    d.width = o.windowWidth;
    d.height = o.windowHeight;
    if (o.reportFirstFrame)
        d.firstFrameShown = [] {
            std::cout << "first frame" << std::endl;  // flushed: a benchmark reads it as it comes
        };
    game::PlayStart start;
    start.room = o.room;
    if (o.stateFile) {
        std::string error;
        start.saved = app::readStateFile(*o.stateFile, error);
        if (!start.saved) {
            std::cerr << error << "\n";
            return app::kExitFailure;
        }
    }
    if (start.saved || start.room) startGameAt(std::move(start));

    // The live reload: the new scene starts with the running game's state, in its room and view.
    eng::LiveScene& live = d.live;
    live.watch = o.watching();
    live.load = [sceneDir](eng::Engine& engine, std::string& problems, std::vector<std::string>& files,
                           std::vector<eng::ObjectSource>& sources) {
        registerGameComponents(engine.registry());
        eng::LoadResult loaded = eng::loadScene(engine, sceneDir, &sources);
        files = std::move(loaded.files);
        problems = loaded.report();
        return loaded.ok();
    };
    auto kept = std::make_shared<game::PlayStart>();
    live.keep = [kept](eng::Engine& running) { *kept = currentGamePlay(running); };
    live.resume = [kept] {
        resetGameForRun();
        startGameAt(std::move(*kept));
    };
    live.rooms = gameRooms;
    live.shownRoom = shownGameRoom;
    live.gotoRoom = [](eng::Engine& engine, int room) { return gotoGameRoom(engine, room, 0); };
    live.colliderKind = gameColliderKind;
    live.flagRows = gameFlagRows;
    live.toggleFlag = toggleGameFlag;
    return eng::runDesktop(d, {});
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
                                                        ESCAPE_STARTER_INSTALL_DIR, ESCAPE_BUILD_EXE_DIR,
                                                        ESCAPE_STARTER_SOURCE_DIR);
        if (const auto why = app::writeStarter(starter, *o.newGame, o.seed.value_or(std::random_device{}()))) {
            std::cerr << program << ": --new: " << *why << "\n";
            return app::kExitFailure;
        }
        std::cout << "A new game is in " << *o.newGame << " (named " << app::starterName(*o.newGame)
                  << "); play it with: " << program << " --scene " << *o.newGame << "\n";
        return 0;
    }
    if (o.version) {
        std::cout << "escape-room " ESCAPE_VERSION "\n";
        return 0;
    }
    const std::string contentDir = app::findContentDir(
        app::executableDir(argc > 0 ? argv[0] : nullptr), ESCAPE_CONTENT_INSTALL_DIR, ESCAPE_BUILD_EXE_DIR,
        ESCAPE_CONTENT_SOURCE_DIR);
    if (o.tree) return printTree(o, o.scene.value_or(contentDir));
    if (o.check) return checkScene(o.scene.value_or(contentDir));
    if (o.headless) return runHeadless(o, contentDir);
    return runWindow(o, o.scene.value_or(contentDir));
}
