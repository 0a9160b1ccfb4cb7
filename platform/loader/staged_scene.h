// A scene as read from its data, before anything of it enters the engine. Everything is
// checked here; only a scene without problems is built.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/draw_list.h"
#include "platform/engine.h"
#include "platform/field_table.h"
#include "platform/loader/object_ref.h"
#include "platform/parts.h"
#include "platform/staged_node.h"

namespace eng {

struct StagedComponent {
    std::unique_ptr<Component> component;  // fields already set, references still pending
    bool enabled = true;
};

// An object as read; the scene checks of its components see it as a StagedNode.
struct StagedObject final : StagedNode {
    std::string name, tag, path;
    std::string file;  // the scene file it is written in, and the line where it starts (0: unknown)
    int line = 0;
    bool active = true;
    Vec3 position;
    Vec3 scale{1, 1, 1};
    float rotation = 0;
    // The built-in parts read, one member each (sprite, mask ...; see ENG_BUILTIN_PARTS).
#define ENG_PART_STAGED(name, Type, Name, drawn) std::optional<Type> name;
    ENG_BUILTIN_PARTS(ENG_PART_STAGED)
#undef ENG_PART_STAGED
    std::vector<StagedComponent> components;
    std::vector<std::unique_ptr<StagedObject>> children;
    GameObject built;  // the engine object, once built

    // The first child of that name (first wins among duplicate sibling names).
    StagedObject* child(const std::string& childName) const;

    // StagedNode
    const std::string& nodeName() const override { return name; }
    Vec3 localPosition() const override { return position; }
    bool hasSprite() const override { return sprite.has_value(); }
    bool hasCollider() const override { return collider.has_value(); }
    size_t childCount() const override { return children.size(); }
    const StagedNode& childAt(size_t index) const override { return *children.at(index); }
    size_t componentCount() const override { return components.size(); }
    const Component& componentAt(size_t index) const override { return *components.at(index).component; }
};

// An object reference read from a field, resolved once the whole tree is read.
struct PendingRef {
    std::string text;  // as written
    ObjectRef ref;
    ObjectSetter set;
    std::string object, field;  // where it was written, for messages
    StagedObject* target = nullptr;
    std::string file;  // the scene file it was written in
    ClassId wanted = nullptr;  // a component reference: the class the object must carry
};

struct StagedScene {
    std::string gameName;  // see game_identity.h
    Camera camera;
    CanvasScaler scaler;
    std::unique_ptr<StagedObject> root;
    std::vector<std::unique_ptr<StagedObject>> templates;
    std::vector<PendingRef> refs;

    StagedObject* findTemplate(const std::string& name) const;
    StagedObject* resolve(const ObjectRef& ref) const;
};

}  // namespace eng
