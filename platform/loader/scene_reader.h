// Reads a parsed scene.json into a StagedScene, recording every problem on the way.
#pragma once

#include "platform/field_table.h"
#include "platform/loader/asset_stager.h"
#include "platform/loader/json_values.h"
#include "platform/loader/scene_includes.h"
#include "platform/loader/staged_scene.h"

namespace eng {

class SceneReader {
public:
    // Included files are named relative to `sceneDir`. `lines` holds the lines of the scene
    // file's objects and gets those of the included files' (none: objects keep line 0).
    SceneReader(ProblemSink& sink, AssetStager& assets, const ComponentRegistry& registry, StagedScene& out,
                const std::string& sceneDir, JsonObjectLines* lines = nullptr)
        : sink_(&sink), includes_(sceneDir, sink, lines), lines_(lines), assets_(assets), registry_(registry), out_(out) {}

    // The whole document with the files it includes: settings, pictures, root, templates;
    // then object references.
    void read(const Json& doc);
    // The included files gathered by `read`.
    const SceneIncludes& includes() const { return includes_; }

private:
    void readSettings(const Json& doc);
    void readPreloadList(const Json& list);
    void readPictureTable(const Json& table);
    // A list of children or templates, with include entries standing for their files' objects.
    void readObjectList(const Json& list, const std::string& parentPath,
                        std::vector<std::unique_ptr<StagedObject>>& out);
    // `parentPath` is "" for the root; `unnamedStep` places an object without a valid name.
    std::unique_ptr<StagedObject> readObject(const Json& v, const std::string& parentPath,
                                             const std::string& unnamedStep, bool nameRequired);
    void readComponents(const Json& list, StagedObject& o);
    void readComponent(const Json& entry, StagedObject& o, const ValueReader& where);
    // The scene checks of the object's components, once the object and its children are read.
    void checkComponents(const StagedObject& o, const ValueReader& where);
    void resolveRefs();
    // The references of `type` on `o` that components below need (FieldDesc::neededBelow)
    // and that name nothing; `o` and its children have been read, their refs are pending.
    void checkNeededRefs(const StagedObject& o, const ComponentType& type, const ValueReader& where);
    // Whether a component of `o` provides the class a component reference names, and the
    // name a message gives that class.
    static bool carries(const StagedObject& o, ClassId wanted);
    std::string wantedName(ClassId wanted) const;

    ProblemSink* sink_;  // the file being read: the scene's or an included one
    SceneIncludes includes_;
    JsonObjectLines* lines_;
    std::vector<const IncludedFile*> reading_;  // the chain of included files being read
    // What has been read so far: the gathered counts hold a file's objects as included where
    // it was first named, and a file that includes itself may add more elsewhere.
    IncludeExpansion read_;
    bool tooLarge_ = false;  // reported
    AssetStager& assets_;
    const ComponentRegistry& registry_;
    StagedScene& out_;
};

}  // namespace eng
