#include "platform/loader/staged_scene.h"

namespace eng {

StagedObject* StagedObject::child(const std::string& childName) const {
    for (const auto& c : children)
        if (c->name == childName) return c.get();
    return nullptr;
}

StagedObject* StagedScene::findTemplate(const std::string& name) const {
    for (const auto& t : templates)
        if (t->name == name) return t.get();
    return nullptr;
}

StagedObject* StagedScene::resolve(const ObjectRef& ref) const {
    StagedObject* at = ref.isTemplate ? findTemplate(ref.templateName) : root.get();
    for (const auto& step : ref.steps) {
        if (!at) return nullptr;
        at = at->child(step);
    }
    return at;
}

}  // namespace eng
