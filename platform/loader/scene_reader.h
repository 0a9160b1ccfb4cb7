// Reads a parsed scene.json into a StagedScene, recording every problem on the way.
#pragma once

#include "platform/field_table.h"
#include "platform/loader/asset_stager.h"
#include "platform/loader/json_values.h"
#include "platform/loader/staged_scene.h"

namespace eng {

class SceneReader {
public:
    SceneReader(ProblemSink& sink, AssetStager& assets, const ComponentRegistry& registry, StagedScene& out)
        : sink_(sink), assets_(assets), registry_(registry), out_(out) {}

    // The whole document: settings, pictures, root, templates; then object references.
    void read(const Json& doc);

private:
    void readSettings(const Json& doc);
    void readPictureTable(const Json& table);
    // `parentPath` is "" for the root; `unnamedStep` places an object without a valid name.
    std::unique_ptr<StagedObject> readObject(const Json& v, const std::string& parentPath,
                                             const std::string& unnamedStep, bool nameRequired);
    void readComponents(const Json& list, StagedObject& o);
    void readComponent(const Json& entry, StagedObject& o, const ValueReader& where);
    void resolveRefs();

    ProblemSink& sink_;
    AssetStager& assets_;
    const ComponentRegistry& registry_;
    StagedScene& out_;
};

}  // namespace eng
