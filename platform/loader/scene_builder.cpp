#include "platform/loader/scene_builder.h"

namespace eng {

namespace {

// Properties, parts and components of one object; then its children, depth first.
void buildObject(Scene& scene, GameObject o, StagedObject& s) {
    s.built = o;
    if (!s.tag.empty()) o.setTag(s.tag);
    o.setLocalPosition(s.position);
    o.setLocalScale(s.scale);
    o.setLocalRotation(s.rotation);
#define ENG_PART_BUILD(name, Type, Name, drawn) \
    if (s.name) *o.add##Name() = *s.name;
    ENG_BUILTIN_PARTS(ENG_PART_BUILD)
#undef ENG_PART_BUILD
    for (auto& c : s.components) {
        Component* added = o.addComponent(std::move(c.component));
        if (added && !c.enabled) added->setEnabled(false);
    }
    for (auto& child : s.children) buildObject(scene, scene.create(child->name, o), *child);
    // Last, so that the object is whole when its flag is set; the scene is not started, so
    // no events run yet.
    if (!s.active) o.setActive(false);
}

}  // namespace

void buildScene(Engine& engine, StagedScene& staged, AssetStager& assets) {
    assets.commit(engine.assets());
    engine.texts().setTables(assets.takeTexts());
    engine.setGameName(staged.gameName);
    engine.camera() = staged.camera;
    engine.canvasScaler() = staged.scaler;
    Scene& scene = engine.scene();
    GameObject root = scene.root();
    root.setName(staged.root->name);
    buildObject(scene, root, *staged.root);
    for (auto& t : staged.templates) buildObject(scene, scene.createTemplate(t->name), *t);
    for (auto& ref : staged.refs)
        if (ref.target && ref.set) ref.set(ref.target->built);
    engine.refreshTexts();
}

}  // namespace eng
