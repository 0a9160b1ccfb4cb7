#include "platform/loader/scene_loader.h"

#include <optional>

#include "platform/loader/asset_stager.h"
#include "platform/loader/file_bytes.h"
#include "platform/loader/game_identity.h"
#include "platform/loader/json_text.h"
#include "platform/loader/scene_builder.h"
#include "platform/loader/scene_reader.h"
#include "platform/loader/text_tables.h"

namespace eng {

namespace {

// A second scene is never merged into a first one.
bool engineIsEmpty(Engine& engine) {
    Scene& scene = engine.scene();
    const GameObject root = scene.root();
    const auto* components = root.components();
    return !scene.started() && root.childCount() == 0 && (!components || components->empty()) &&
           scene.templates().empty();
}

void listSources(const StagedObject& o, std::vector<ObjectSource>& out) {
    out.push_back({o.built, o.file, o.line});
    for (const auto& child : o.children) listSources(*child, out);
}

}  // namespace

LoadResult loadSceneFromString(Engine& engine, std::string_view json, const std::string& sceneDir,
                               const std::string& fileLabel, std::vector<ObjectSource>* sources) {
    LoadResult result;
    if (!engineIsEmpty(engine)) {
        result.problems.push_back({fileLabel, 0, 0, "", "", "the engine already holds a scene"});
        return result;
    }
    result.files.push_back(fileLabel);
    JsonObjectLines lines;
    const auto doc = parseJsonText(json, fileLabel, result.problems, sources ? &lines : nullptr);
    if (!doc) return result;

    ProblemSink sink(fileLabel, result.problems);
    AssetStager assets(sceneDir, engine.assets());
    std::vector<std::string> tableFiles;
    assets.setTexts(readTextTables(sceneDir, result.problems, &tableFiles));
    for (std::string& f : tableFiles) result.files.push_back(std::move(f));
    StagedScene staged;
    staged.gameName = derivedIdentity(sceneDir).name;  // unless the scene names its game
    staged.camera = engine.camera();
    staged.scaler = engine.canvasScaler();
    SceneReader reader(sink, assets, engine.registry(), staged, sceneDir, sources ? &lines : nullptr);
    reader.read(*doc);
    for (std::string& f : reader.includes().labels()) result.files.push_back(std::move(f));
    for (std::string& f : assets.files()) result.files.push_back(std::move(f));
    if (!result.ok()) return result;
    buildScene(engine, staged, assets);
    if (sources) {
        listSources(*staged.root, *sources);
        for (const auto& t : staged.templates) listSources(*t, *sources);
    }
    return result;
}

LoadResult loadScene(Engine& engine, const std::string& sceneDir, std::vector<ObjectSource>* sources) {
    const std::string file = (sceneDir.empty() ? std::string(".") : sceneDir) + "/scene.json";
    std::optional<std::string> text;
    if (regularFileSize(file)) text = readFileBytes(file);
    if (!text) {
        LoadResult result;
        result.files.push_back(file);
        result.problems.push_back({file, 0, 0, "", "", "cannot read the scene file"});
        return result;
    }
    return loadSceneFromString(engine, *text, sceneDir.empty() ? "." : sceneDir, file, sources);
}

}  // namespace eng
