// Scene objects. The scene owns every object; everything else holds a GameObject, a
// handle (index + generation) that reads as "none" once its object is destroyed. Every
// operation on a none handle is a no-op that returns a default value.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/parts.h"
#include "platform/types.h"

namespace eng {

class Scene;
class Engine;
class Component;
struct ObjectData;

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 = none
    friend bool operator==(ObjectId a, ObjectId b) { return a.index == b.index && a.generation == b.generation; }
};

class GameObject {
public:
    GameObject() = default;
    GameObject(Scene* scene, ObjectId id) : scene_(scene), id_(id) {}

    bool valid() const;
    explicit operator bool() const { return valid(); }
    friend bool operator==(const GameObject& a, const GameObject& b) {
        return (!a.valid() && !b.valid()) || (a.scene_ == b.scene_ && a.id_ == b.id_);
    }
    friend bool operator!=(const GameObject& a, const GameObject& b) { return !(a == b); }
    ObjectId id() const { return id_; }
    Scene* scene() const { return scene_; }
    Engine* engine() const;

    // Identity
    const std::string& name() const;
    void setName(std::string name);
    const std::string& tag() const;
    void setTag(std::string tag);
    std::string path() const;  // "Canvas/Bg1/obj3"; "" for none

    // Activity
    bool activeSelf() const;
    bool activeInHierarchy() const;
    void setActive(bool active);  // events of affected components run inside this call

    // Hierarchy
    GameObject parent() const;
    void setParent(GameObject parent, bool keepWorldPosition = false);
    GameObject root() const;
    int childCount() const;
    GameObject child(int index) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    // Relative lookup: "inventory/left_arw" below this object; none when any step is missing.
    GameObject find(std::string_view path) const;
    bool isChildOf(GameObject ancestor) const;  // true also for the object itself

    // Transform (rotation in degrees about the screen axis; read back in 0..360, as set
    // rotations such as -45 read 315)
    Vec3 localPosition() const;
    void setLocalPosition(Vec3 p);
    Vec3 localScale() const;
    void setLocalScale(Vec3 s);
    float localRotation() const;
    void setLocalRotation(float degrees);
    Vec3 position() const;  // world position
    void setPosition(Vec3 world);
    Affine2 worldMatrix() const;
    float worldRotation() const;

    // Built-in parts (ENG_BUILTIN_PARTS): for each, a getter named as the part (sprite(),
    // mask(), collider(), text(), image(), animation(), particles(), audio()) that gives
    // nullptr when the object has none (or is none), and an adder (addSprite() ...) that
    // adds the part if missing and returns it (nullptr only for a none handle). Do not
    // keep the pointers.
#define ENG_PART_ACCESSORS(name, Type, Name, drawn) \
    Type* name() const;                           \
    Type* add##Name();
    ENG_BUILTIN_PARTS(ENG_PART_ACCESSORS)
#undef ENG_PART_ACCESSORS

    // World-space bounds of the sprite (or of the collider when asked).
    Rect spriteBounds() const;
    Rect colliderBounds() const;

    // Components
    template <class T> T* get() const;
    const std::vector<std::unique_ptr<Component>>* components() const;
    Component* addComponent(std::unique_ptr<Component> c);  // created at once if active in hierarchy
    template <class T> T* add() { return static_cast<T*>(addComponent(std::make_unique<T>())); }

private:
    ObjectData* data() const;
    Scene* scene_ = nullptr;
    ObjectId id_;
};

}  // namespace eng
