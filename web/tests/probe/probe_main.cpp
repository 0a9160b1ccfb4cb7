// The check scene's page module: the web host with the probe components.
#include "platform/loader/scene_loader.h"
#include "platform/web/web_host.h"
#include "web/tests/probe/probe.h"

int main() {
    eng::web::WebOptions options;
    options.seed = 1;
    eng::web::runWeb(options, [](eng::Engine& engine) {
        probe::registerProbeTypes(engine.registry());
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
