// Copying subtrees (instantiate) and destroying them (at the end of the frame, after a
// delay, or at once).
#include <algorithm>
#include <unordered_map>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_impl.h"

namespace eng {

namespace {

uint64_t key(ObjectId id) { return (uint64_t{id.index} << 32) | id.generation; }

template <class P>
std::unique_ptr<P> copyPart(const std::unique_ptr<P>& p) {
    return p ? std::make_unique<P>(instantiatedCopy(*p)) : nullptr;
}

}  // namespace

struct Scene::CloneState {
    std::unordered_map<uint64_t, ObjectId> map;  // source object -> its copy
    std::vector<Component*> components;          // the copies, for remapping
};

ObjectId Scene::cloneTree(ObjectId source, CloneState& state) {
    const ObjectId id = allocate(data(source)->name, {});
    ObjectData& to = *data(id);
    const ObjectData& from = *data(source);  // slots never move, so both stay valid
    state.map[key(source)] = id;

    to.tag = from.tag;
    to.activeSelf = from.activeSelf;
    to.localPosition = from.localPosition;
    to.localScale = from.localScale;
    to.localRotation = from.localRotation;
#define ENG_PART_COPY(name, Type, Name, drawn) to.name = copyPart(from.name);
    ENG_BUILTIN_PARTS(ENG_PART_COPY)
#undef ENG_PART_COPY

    for (const auto& c : from.components) {
        const ComponentType& type = c->type();
        if (!type.clone) {
            engine_.log().write("instantiate: component " + type.name + " cannot be copied; left out");
            continue;
        }
        std::unique_ptr<Component> copy = type.clone(*c);
        // The copy starts its own life: new owner, no events run yet.
        copy->owner_ = GameObject(this, id);
        copy->created_ = copy->started_ = copy->enabledFired_ = copy->destroyed_ = false;
        state.components.push_back(copy.get());
        to.components.push_back(std::move(copy));
    }

    const std::vector<ObjectId> children = from.children;
    for (ObjectId child : children) {
        const ObjectId c = cloneTree(child, state);
        data(c)->parent = id;
        data(id)->children.push_back(c);
    }
    return id;
}

GameObject Scene::instantiate(GameObject source, GameObject parent) {
    if (source.scene() != this || !data(source.id())) return {};
    const ObjectId p = parent.scene() == this && data(parent.id()) ? parent.id() : impl_->root;

    CloneState state;
    const ObjectId copy = cloneTree(source.id(), state);

    // References into the copied subtree now point at the copy; others stay as they are.
    const RemapFn remap = [this, &state](GameObject g) {
        if (g.scene() != this) return g;
        auto it = state.map.find(key(g.id()));
        return it == state.map.end() ? g : GameObject(this, it->second);
    };
    for (Component* c : state.components)
        for (const FieldDesc& f : c->type().fields)
            if (f.remap) f.remap(*c, remap);

    // Linked last, so that the copy becomes active only once it is complete.
    data(copy)->parent = p;
    data(p)->children.push_back(copy);
    touchStructure();
    refresh(copy);
    return GameObject(this, copy);
}

// ---------------------------------------------------------------------------------------

void Scene::destroy(GameObject object, float delaySeconds) {
    ObjectData* d = object.scene() == this ? data(object.id()) : nullptr;
    if (!d) return;
    if (object.id() == impl_->root) {
        engine_.log().write("destroy: the scene root stays");
        return;
    }
    if (delaySeconds > 0) {
        impl_->delayedDestroy.push_back({object.id(), engine_.time() + delaySeconds});
    } else if (!d->destroyPending) {
        d->destroyPending = true;
        touchStructure();
        impl_->pendingDestroy.push_back(object.id());
    }
}

void Scene::destroyImmediate(GameObject object) {
    if (object.scene() != this || !data(object.id())) return;
    if (object.id() == impl_->root) {
        engine_.log().write("destroyImmediate: the scene root stays");
        return;
    }
    destroyNow(object.id());
}

void Scene::flushDestroyed() {
    const double now = engine_.time();
    auto& delayed = impl_->delayedDestroy;
    for (auto it = delayed.begin(); it != delayed.end();) {
        if (it->due <= now + kDueTolerance) {
            if (ObjectData* d = data(it->id); d && !d->destroyPending) {
                d->destroyPending = true;
                touchStructure();
                impl_->pendingDestroy.push_back(it->id);
            }
            it = delayed.erase(it);
        } else {
            ++it;
        }
    }
    // Handlers of onDisable and onDestroy may destroy more; those go in the same flush.
    while (!impl_->pendingDestroy.empty()) {
        const auto list = std::move(impl_->pendingDestroy);
        impl_->pendingDestroy.clear();
        for (ObjectId id : list) destroyNow(id);
    }
}

void Scene::subtree(ObjectId id, std::vector<ObjectId>& out) const {
    out.clear();
    std::vector<ObjectId> stack{id};
    while (!stack.empty()) {
        const ObjectId cur = stack.back();
        stack.pop_back();
        const ObjectData* d = data(cur);
        if (!d) continue;
        out.push_back(cur);
        for (auto it = d->children.rbegin(); it != d->children.rend(); ++it) stack.push_back(*it);
    }
}

void Scene::destroyNow(ObjectId id) {
    ObjectData* d = data(id);
    if (!d || d->dying) return;
    std::vector<ObjectId> objects;
    subtree(id, objects);
    for (ObjectId o : objects) data(o)->dying = true;
    touchStructure();

    // Every component that was enabled hears onDisable, then every created one onDestroy.
    for (ObjectId o : objects) {
        ObjectData* od = data(o);
        if (!od || !od->activeInHierarchy) continue;
        od->activeInHierarchy = false;
        fireDeactivated(o);
    }
    subtree(id, objects);
    for (ObjectId o : objects) {
        std::vector<Component*> list;
        if (ObjectData* od = data(o))
            for (auto& c : od->components) list.push_back(c.get());
        for (Component* c : list) {
            if (!data(o)) break;
            if (c->created_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->onDestroy();
            }
        }
    }

    d = data(id);
    if (!d) return;
    if (ObjectData* p = data(d->parent)) {
        auto& kids = p->children;
        kids.erase(std::remove(kids.begin(), kids.end(), id), kids.end());
    }
    if (d->isTemplateRoot) {
        auto& t = impl_->templates;
        t.erase(std::remove(t.begin(), t.end(), id), t.end());
    }
    subtree(id, objects);
    for (ObjectId o : objects) release(o);
}

}  // namespace eng
