// Components: game behaviour attached to scene objects, driven by the engine events.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/object.h"
#include "platform/types.h"

namespace eng {

class ComponentType;
class Component;

// An identity of a class that needs no complete type (a component reference may name a class
// that its table's file only declares): the address of a variable of its own.
using ClassId = const void*;
template <class T> struct ClassTag { static constexpr char id = 0; };
template <class T> constexpr ClassId classIdOf() { return &ClassTag<T>::id; }

// `c` as the class `id` names, or null: its own class, or a base or interface that its
// type's table declares (TypeBuilder::castsTo, provides). This is how the engine and the game
// take a component as a class, so that nothing needs the compiler's run-time type
// information (the web module is built without it).
void* castComponent(const Component& c, ClassId id);
template <class T>
T* componentAs(const Component& c) {
    return static_cast<T*>(castComponent(c, classIdOf<std::remove_cv_t<T>>()));
}

struct PointerEvent {
    Vec2 screen;    // reference-resolution pixels, origin bottom-left
    Vec3 world;     // the pointer in world units
    Vec2 delta;     // world movement since the last pointer event of this press
};

class Component {
public:
    virtual ~Component() = default;

    virtual const ComponentType& type() const = 0;

    GameObject gameObject() const { return owner_; }
    Engine& engine() const;  // valid once the component is attached

    // A disabled component gets no every-frame step and no pointer or trigger events.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && owner_.activeInHierarchy(); }

    // Delayed calls by operation name (the component type's operation table). They run
    // whatever the object's active state and are dropped only when the component is destroyed
    // (from the moment its object's destruction is requested). A delay of 0 runs in the next
    // frame; due calls run by due time, then in the order they were scheduled.
    void invoke(std::string_view operation, float delaySeconds);
    void invokeRepeating(std::string_view operation, float delaySeconds, float periodSeconds);

    // Engine events; see Scene for when each runs.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerDrag(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerEnter(const PointerEvent&) {}
    virtual void onPointerExit(const PointerEvent&) {}
    virtual void onTriggerBegin(GameObject /*other*/) {}
    virtual void onTriggerEnd(GameObject /*other*/) {}

private:
    friend class Scene;
    GameObject owner_;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledFired_ = false;  // onEnable ran without a matching onDisable
    bool destroyed_ = false;
};

// A reference to a component that reads as null once its object is destroyed.
template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(GameObject object) : object_(object) {}
    T* get() const { return object_.template get<T>(); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    GameObject gameObject() const { return object_; }

private:
    GameObject object_;
};

// Declares the type descriptor of a component class; define `Class::Type()` in its .cpp
// with eng::describe<Class>("Class") (see field_table.h).
#define ENG_COMPONENT(Class)                                                       \
public:                                                                            \
    static const ::eng::ComponentType& Type();                                     \
    const ::eng::ComponentType& type() const override { return Class::Type(); }   \
                                                                                   \
private:

template <class T>
T* GameObject::get() const {
    const auto* list = components();
    if (!list) return nullptr;
    for (const auto& c : *list)
        if (T* t = componentAs<T>(*c)) return t;
    return nullptr;
}

}  // namespace eng
