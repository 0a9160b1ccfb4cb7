// Feeds arbitrary bytes to the scene loader as scene.json. Whatever the input, the loader
// must either report problems (each with its file, the scene text or a file it includes, and
// a message) or build a scene that
// lists, starts and runs a frame.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/loader/scene_loader.h"
#include "platform/loader/scene_tree.h"
#include "tests/loader/loader_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string sceneDir = loader_test::scenePath("loader");
    loader_test::TestEngine t;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const eng::LoadResult result = eng::loadSceneFromString(t.engine, text, sceneDir, "fuzz.json");
    if (!result.ok()) {
        for (const auto& p : result.problems)
            // A problem is in the scene text or in a file of the scene folder that it includes.
            if ((p.file != "fuzz.json" && !p.file.starts_with(sceneDir + "/")) || p.message.empty()) std::abort();
        if (t.engine.scene().root().childCount() != 0 || !t.engine.assets().sprites().empty()) std::abort();
        return 0;
    }
    (void)eng::formatTree(t.engine.scene());
    t.engine.scene().start();
    t.engine.step(1.0f / 60);
    return 0;
}
