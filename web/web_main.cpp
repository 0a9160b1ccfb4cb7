// The game in the browser: the bundled scene, read from the module's virtual /content.
// The host page passes "--test-mode" as the module's argument when its address asks for
// the developer test mode (?test-mode). The page may ask the game questions through
// "escape_probe" (app/page_probe.h), as the browser test does to follow the game's road.
#include <string_view>

#include "app/game_hooks.h"
#include "app/page_probe.h"
#include "platform/loader/game_identity.h"
#include "platform/loader/scene_loader.h"
#include "platform/web/web_host.h"

int main(int argc, char** argv) {
    eng::web::WebOptions options;
    // The game's own data folder, as the page named it when it opened the folder early.
    options.backend.dataDir = "/" + eng::peekGameIdentity("/content").webFolder;
    for (int i = 1; i < argc; ++i)
        if (argv[i] && std::string_view(argv[i]) == "--test-mode") options.testMode = true;
    // The scene is read while the data folder is mounted: only its start reads saved data.
    eng::web::runWeb(
        options,
        [](eng::Engine& engine) {
            registerGameComponents(engine.registry());
            const eng::LoadResult loaded = eng::loadScene(engine, "/content");
            if (!loaded.ok()) {
                engine.log().write(loaded.report());
                return false;
            }
            return true;
        },
        [](eng::Engine& engine) {
            exposeProbe(engine);
            engine.scene().start();
            return true;
        });
    return 0;
}
