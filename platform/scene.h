// The scene: owner of every object and component, and the engine events that drive them.
//
// Events: onCreate runs once, the first time an object is active in the hierarchy (a view
// that starts hidden creates its components when first shown). onEnable runs at every
// activation, the first right after onCreate and before the first onStart. onStart runs
// once before the component's first onUpdate, only while active. onDisable runs at every
// deactivation (also when a parent is hidden) and before onDestroy. Activating or
// deactivating inside a handler takes effect at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

namespace eng {

class Engine;

struct ObjectData;

// One object of the live hierarchy that is active (and not awaiting destruction), with
// its world transform, as the frame's systems walk them in depth-first order.
struct ActiveObject {
    ObjectId id;
    ObjectData* data = nullptr;
    Affine2 world;
    float worldZ = 0;
    uint32_t parent = kNoParent;  // index of the parent's entry in the same list
    uint32_t worldPass = 0;       // the walk that last worked out `world` (Scene::worldPass)
    static constexpr uint32_t kNoParent = ~uint32_t{0};
};

// The objects of the active list that carry what a frame's system works on, with the
// parts themselves, so that a system walks only its own objects and reads no object
// record it does not need. Rebuilt with the active list (adding a part or a component
// changes the structure); parts are never removed from a live object.
struct ActiveCollider {
    uint32_t index;  // into the active list
    BoxCollider2D* collider;
};
struct ActiveDrawable {
    uint32_t index;  // into the active list
    // The drawn parts (ENG_BUILTIN_PARTS marked drawn), null where absent.
#define ENG_PART_DRAWN(name, Type, Name, drawn) ENG_PART_IF_##drawn(Type* name = nullptr;)
    ENG_BUILTIN_PARTS(ENG_PART_DRAWN)
#undef ENG_PART_DRAWN
};
struct ActiveParts {
    std::vector<ActiveCollider> colliders;  // enabled or not
    std::vector<ActiveDrawable> drawables;  // one drawn part or more
    std::vector<uint32_t> animated;         // an animation
    std::vector<uint32_t> particles;        // a particle system
    std::vector<uint32_t> updating;         // components
};

// The record of one object slot. The fields that every frame reads (the generation check,
// the flags, the local transform, the links, the parts) come first, so that the check and
// the transform share the record's first cache line; the names, read only by lookups and
// messages, come last.
struct alignas(64) ObjectData {
    uint32_t generation = 1;
    bool alive = false;
    bool activeSelf = true;
    bool activeInHierarchy = false;  // cached; templates are never active in the hierarchy
    bool isTemplateRoot = false;     // a detached template tree
    bool destroyPending = false;     // destroy() was called; goes at the end of the frame
    bool dying = false;              // inside its destruction: never active again
    bool wasActivated = false;       // has been active in the hierarchy once
    bool transformDirty = true;      // the local transform was written since its world was worked out
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    float localRotation = 0;
    ObjectId parent;
    std::vector<ObjectId> children;
    // The built-in parts, one member each (d.sprite, d.mask ...), none when absent.
#define ENG_PART_MEMBER(name, Type, Name, drawn) std::unique_ptr<Type> name;
    ENG_BUILTIN_PARTS(ENG_PART_MEMBER)
#undef ENG_PART_MEMBER
    std::vector<std::unique_ptr<Component>> components;
    // Cold
    std::string name, tag;
};

class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();  // frees everything without running events
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }

    // The root object (named "root" unless the scene data names it otherwise).
    GameObject root() const;
    // Lookup by path from the scene root: "Canvas/inventory/left_arw". "" is the root.
    GameObject find(std::string_view path) const;

    // Creates an object under `parent` (the root when none). It starts inactive in the
    // hierarchy until the scene is started; afterwards its components are created at once
    // when it is active.
    GameObject create(std::string name, GameObject parent = {});
    // A detached template tree, never active in the hierarchy; instantiate copies it.
    GameObject createTemplate(std::string name);
    std::vector<GameObject> templates() const;
    GameObject findTemplate(std::string_view name) const;
    // Deep copy of `source` (its subtree, parts, components and their field values) under
    // `parent`; object references inside the copied subtree point into the copy.
    GameObject instantiate(GameObject source, GameObject parent);

    // Destroy at the end of this frame (or after `delaySeconds`).
    void destroy(GameObject object, float delaySeconds = 0);
    // Destroy now: leaves the hierarchy at once; components get onDisable and onDestroy.
    void destroyImmediate(GameObject object);

    // Starts the scene: computes active-in-hierarchy and creates the active components,
    // in depth-first hierarchy order. Called once after loading.
    void start();
    bool started() const { return started_; }

    // Internal: the frame step's parts (see Engine::step for the order).
    // runStarts gives onStart to the components enabled since the previous run; a
    // component enabled while it runs (or later in the frame) starts at the next run.
    void runStarts();          // creations and first updates that are due
    void runUpdates();         // every-frame steps
    void flushDestroyed();     // end-of-frame destruction (also the delayed destroys due)
    // Frees the components destroyed so far; their memory outlives the frame in which they
    // went, so a handler that destroyed its own object may still return safely.
    void releaseDestroyedComponents();
    // Active objects of the live hierarchy in depth-first order, skipping the subtrees
    // that await destruction. The list is kept between calls and walked again only when
    // the hierarchy, an activity or a destruction changed since; world transforms are
    // worked out when asked for and stale (touchTransforms), else left as they were: only
    // those of the objects marked (ObjectData::transformDirty) and of everything under
    // them, or all of them after a change of structure. The list stays valid until the
    // next call: a system reads it before running handlers.
    const std::vector<ActiveObject>& activeObjects(bool withTransforms = true);
    // Counts the walks that worked out world transforms: an entry whose worldPass is
    // unchanged since a system last looked has the same world transform (within one
    // structure version).
    uint32_t worldPass() const;
    // The parts of the list that activeObjects() returned last (valid as long as it is).
    const ActiveParts& activeParts() const;
    // Counts every change of the structure (what the active list holds, in which order,
    // with which parts): equal counts mean the same list, entry by entry.
    uint64_t structureVersion() const { return structureVersion_; }
    // Adding a part to an object tells the scene with this.
    void touchStructure() { ++structureVersion_; }
    // Every write of a local transform outside GameObject's setters (tweens, animation
    // clips) marks the object (ObjectData::transformDirty) and tells the scene with this,
    // so that world transforms are worked out again; touchTransform does both.
    void touchTransforms() { ++transformVersion_; }
    // Counts those writes: equal counts (within one structure version) mean the same world
    // transforms, once activeObjects() has worked them out.
    uint64_t transformVersion() const { return transformVersion_; }
    void touchTransform(ObjectData& d) {
        d.transformDirty = true;
        ++transformVersion_;
    }
    // True when the object or one of its ancestors awaits end-of-frame destruction; such
    // objects get no further events except onDisable and onDestroy.
    bool isBeingDestroyed(ObjectId id) const;

    // Depth-first visit of the live hierarchy from the root (templates excluded).
    void forEach(const std::function<void(GameObject)>& visit) const;

    // Access for the object handle and the systems (inline: every tween and handle asks).
    ObjectData* data(ObjectId id) const {
        if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
        ObjectData& d = slots_[id.index];
        return d.alive && d.generation == id.generation ? &d : nullptr;
    }
    void setActive(ObjectId id, bool active);
    void setParent(ObjectId id, ObjectId parent, bool keepWorld);
    void setSiblingIndex(ObjectId id, int index);
    Component* addComponent(ObjectId id, std::unique_ptr<Component> c);
    void setComponentEnabled(Component& c, bool enabled);

private:
    struct Impl;
    struct CloneState;
    ObjectId allocate(std::string name, ObjectId parent);
    void release(ObjectId id);
    bool computeActive(const ObjectData& d) const;
    void refresh(ObjectId id);
    void fireActivated(ObjectId id);
    void fireDeactivated(ObjectId id);
    void activateComponent(ObjectId owner, Component& c);
    void destroyNow(ObjectId id);
    void subtree(ObjectId id, std::vector<ObjectId>& out) const;
    ObjectId cloneTree(ObjectId source, CloneState& state);
    void collectMembers(ObjectId id, uint32_t parent, std::vector<ActiveObject>& out) const;

    // Slots in chunks of fixed size: every slot keeps its address while new ones are
    // added, so a handler creating objects never moves the data of the object whose event
    // is running, and neighbouring slots lie together in memory.
    class Slots {
    public:
        static constexpr uint32_t kChunkBits = 8, kChunk = 1u << kChunkBits;
        size_t size() const { return size_; }
        ObjectData& operator[](size_t i) const { return chunks_[i >> kChunkBits][i & (kChunk - 1)]; }
        ObjectData& emplace_back() {
            if ((size_ & (kChunk - 1)) == 0) chunks_.push_back(std::make_unique<ObjectData[]>(kChunk));
            return (*this)[size_++];
        }

    private:
        std::vector<std::unique_ptr<ObjectData[]>> chunks_;
        size_t size_ = 0;
    };

    Engine& engine_;
    Slots slots_;
    std::unique_ptr<Impl> impl_;
    bool started_ = false;
    // Bumped by every change of what the active list holds, and of any local transform.
    uint64_t structureVersion_ = 1, transformVersion_ = 1;
};

}  // namespace eng
