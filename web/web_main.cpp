// The game in the browser: the bundled scene, read from the module's virtual /content.
#include "app/game_hooks.h"
#include "platform/loader/scene_loader.h"
#include "platform/web/web_host.h"

int main() {
    eng::web::WebOptions options;
    eng::web::runWeb(options, [](eng::Engine& engine) {
        registerGameComponents(engine.registry());
        const eng::LoadResult loaded = eng::loadScene(engine, "/content");
        if (!loaded.ok()) {
            engine.log().write(loaded.report());
            return false;
        }
        engine.scene().start();
        return true;
    });
    return 0;
}
