// The scene's slot table, hierarchy and the activation events of its components.
#include "platform/scene.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/scene_impl.h"

namespace eng {

Scene::Scene(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
    impl_->root = allocate("root", {});
}

// No events at teardown: handlers could reach engine parts that are already gone.
Scene::~Scene() = default;

ObjectId Scene::allocate(std::string name, ObjectId parent) {
    uint32_t index;
    if (!impl_->freeSlots.empty()) {
        index = impl_->freeSlots.back();
        impl_->freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    ObjectData& d = slots_[index];
    touchStructure();
    d.alive = true;
    d.name = std::move(name);
    d.parent = parent;
    const ObjectId id{index, d.generation};
    if (ObjectData* p = data(parent)) p->children.push_back(id);
    return id;
}

// Frees one slot; the caller has already unlinked it and run its events.
void Scene::release(ObjectId id) {
    ObjectData* d = data(id);
    if (!d) return;
    touchStructure();
    for (auto& c : d->components) {
        c->destroyed_ = true;
        impl_->graveyard.push_back(std::move(c));
    }
    uint32_t generation = d->generation + 1;
    if (generation == 0) generation = 1;
    *d = ObjectData{};
    d->generation = generation;
    impl_->freeSlots.push_back(id.index);
}

void Scene::releaseDestroyedComponents() { impl_->graveyard.clear(); }

GameObject Scene::root() const { return GameObject(const_cast<Scene*>(this), impl_->root); }

GameObject Scene::find(std::string_view path) const { return root().find(path); }

GameObject Scene::create(std::string name, GameObject parent) {
    const ObjectId p = data(parent.id()) && parent.scene() == this ? parent.id() : impl_->root;
    const ObjectId id = allocate(std::move(name), p);
    refresh(id);
    return GameObject(this, id);
}

GameObject Scene::createTemplate(std::string name) {
    const ObjectId id = allocate(std::move(name), {});
    data(id)->isTemplateRoot = true;
    impl_->templates.push_back(id);
    return GameObject(this, id);
}

std::vector<GameObject> Scene::templates() const {
    std::vector<GameObject> out;
    for (ObjectId id : impl_->templates)
        if (data(id)) out.emplace_back(const_cast<Scene*>(this), id);
    return out;
}

GameObject Scene::findTemplate(std::string_view name) const {
    for (ObjectId id : impl_->templates)
        if (const ObjectData* d = data(id); d && d->name == name) return GameObject(const_cast<Scene*>(this), id);
    return {};
}

void Scene::forEach(const std::function<void(GameObject)>& visit) const {
    // A stack of handles: the visitor may change the hierarchy as it goes.
    std::vector<ObjectId> stack{impl_->root};
    while (!stack.empty()) {
        const ObjectId id = stack.back();
        stack.pop_back();
        if (!data(id)) continue;
        visit(GameObject(const_cast<Scene*>(this), id));
        if (const ObjectData* d = data(id))
            for (auto it = d->children.rbegin(); it != d->children.rend(); ++it) stack.push_back(*it);
    }
}

// ---------------------------------------------------------------------------------------
// Activity. The cached activeInHierarchy flag changes only in refresh(), which runs the
// events of the object and then recomputes its children. Handlers may change anything;
// every step re-reads the slot through its handle.

bool Scene::computeActive(const ObjectData& d) const {
    if (!started_ || !d.activeSelf || d.isTemplateRoot || d.dying) return false;
    if (d.parent.generation == 0) return true;  // the root
    const ObjectData* p = data(d.parent);
    return p && p->activeInHierarchy;
}

void Scene::refresh(ObjectId id) {
    ObjectData* d = data(id);
    if (!d) return;
    const bool want = computeActive(*d);
    if (want == d->activeInHierarchy) return;  // then no child changes either
    d->activeInHierarchy = want;
    touchStructure();
    if (want)
        fireActivated(id);
    else
        fireDeactivated(id);
    d = data(id);
    if (!d) return;
    const std::vector<ObjectId> children = d->children;
    for (ObjectId c : children)
        if (const ObjectData* cd = data(c); cd && cd->parent == id) refresh(c);
}

void Scene::fireActivated(ObjectId id) {
    ObjectData* d = data(id);
    if (!d->wasActivated) {
        d->wasActivated = true;
        if (d->animation && d->animation->playAutomatically) d->animation->play(d->animation->defaultClip);
        if (d->audio && d->audio->playOnAwake && d->audio->clip.valid())
            engine_.playSound(GameObject(this, id).path(), d->audio->clip, d->audio->volume, d->audio->loop);
    }
    std::vector<Component*> list;
    for (auto& c : d->components) list.push_back(c.get());
    for (Component* c : list) {
        d = data(id);
        if (!d || !d->activeInHierarchy) return;  // a handler hid or destroyed it
        if (!c->destroyed_) activateComponent(id, *c);
    }
}

void Scene::activateComponent(ObjectId owner, Component& c) {
    if (!c.created_) {
        c.created_ = true;
        c.onCreate();
    }
    const ObjectData* d = data(owner);
    if (!d || !d->activeInHierarchy || c.destroyed_) return;
    if (c.enabled_ && !c.enabledFired_) {
        c.enabledFired_ = true;
        if (!c.started_) impl_->pendingStarts.push_back({owner, &c});
        c.onEnable();
    }
}

void Scene::fireDeactivated(ObjectId id) {
    ObjectData* d = data(id);
    std::vector<Component*> list;
    for (auto& c : d->components) list.push_back(c.get());
    for (Component* c : list) {
        d = data(id);
        if (!d || d->activeInHierarchy) return;  // a handler showed it again
        if (!c->destroyed_ && c->enabledFired_) {
            c->enabledFired_ = false;
            c->onDisable();
        }
    }
}

void Scene::setActive(ObjectId id, bool active) {
    ObjectData* d = data(id);
    if (!d) return;
    d->activeSelf = active;
    refresh(id);
}

void Scene::start() {
    if (started_) return;
    started_ = true;
    refresh(impl_->root);
}

// ---------------------------------------------------------------------------------------
// Hierarchy

void Scene::setParent(ObjectId id, ObjectId parent, bool keepWorld) {
    ObjectData* d = data(id);
    if (!d || id == impl_->root) return;
    if (!data(parent)) parent = impl_->root;
    GameObject self(this, id), target(this, parent);
    if (target.isChildOf(self)) {
        engine_.log().write("setParent: " + self.path() + " cannot go under its own descendant " + target.path());
        return;
    }
    const Affine2 world = self.worldMatrix();
    const float worldZ = self.position().z;

    if (ObjectData* old = data(d->parent)) {
        auto& kids = old->children;
        kids.erase(std::remove(kids.begin(), kids.end(), id), kids.end());
    }
    if (d->isTemplateRoot) {
        d->isTemplateRoot = false;
        auto& t = impl_->templates;
        t.erase(std::remove(t.begin(), t.end(), id), t.end());
    }
    d->parent = parent;
    data(parent)->children.push_back(id);
    touchStructure();
    touchTransform(*d);

    if (keepWorld) {
        const Affine2 local = target.worldMatrix().inverse() * world;
        const float sx = std::hypot(local.a, local.b);
        const float det = local.a * local.d - local.b * local.c;
        d->localRotation = std::atan2(local.b, local.a) * 180.0f / 3.14159265358979323846f;
        d->localScale = {sx, sx != 0 ? det / sx : 0, d->localScale.z};
        d->localPosition = {local.tx, local.ty, worldZ - target.position().z};
    }
    refresh(id);
}

void Scene::setSiblingIndex(ObjectId id, int index) {
    ObjectData* d = data(id);
    if (!d) return;
    ObjectData* p = data(d->parent);
    if (!p) return;
    auto& kids = p->children;
    kids.erase(std::remove(kids.begin(), kids.end(), id), kids.end());
    index = std::clamp(index, 0, static_cast<int>(kids.size()));
    kids.insert(kids.begin() + index, id);
    touchStructure();
}

// ---------------------------------------------------------------------------------------
// Components

Component* Scene::addComponent(ObjectId id, std::unique_ptr<Component> c) {
    ObjectData* d = data(id);
    if (!d || !c) return nullptr;
    Component* raw = c.get();
    raw->owner_ = GameObject(this, id);
    d->components.push_back(std::move(c));
    touchStructure();  // the object may now have its first component
    if (d->activeInHierarchy) activateComponent(id, *raw);
    return raw;
}

void Scene::setComponentEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    const ObjectData* d = data(c.owner_.id());
    if (!d || c.owner_.scene() != this || !d->activeInHierarchy || !c.created_ || c.destroyed_) return;
    if (enabled && !c.enabledFired_) {
        c.enabledFired_ = true;
        if (!c.started_) impl_->pendingStarts.push_back({c.owner_.id(), &c});
        c.onEnable();
    } else if (!enabled && c.enabledFired_) {
        c.enabledFired_ = false;
        c.onDisable();
    }
}

bool Scene::isBeingDestroyed(ObjectId id) const {
    for (const ObjectData* d = data(id); d; d = data(d->parent))
        if (d->destroyPending || d->dying) return true;
    return false;
}

// ---------------------------------------------------------------------------------------
// The frame's component steps

void Scene::runStarts() {
    const auto due = std::move(impl_->pendingStarts);
    impl_->pendingStarts.clear();
    for (const auto& p : due) {
        const ObjectData* d = data(p.owner);
        if (!d) continue;  // gone, and its component with it
        Component& c = *p.component;
        // Not active and enabled now: it is queued again at its next onEnable.
        if (c.started_ || c.destroyed_ || !c.enabledFired_ || !d->activeInHierarchy) continue;
        if (isBeingDestroyed(p.owner)) continue;
        c.started_ = true;
        c.onStart();
    }
}

void Scene::runUpdates() {
    // The list's storage is borrowed for the pass (a handler that steps the engine again
    // gets a list of its own) and given back at the end.
    std::vector<std::pair<ObjectId, Component*>> due;
    due.swap(impl_->updateList);
    due.clear();
    const std::vector<ActiveObject>& active = activeObjects(false);
    for (const uint32_t i : impl_->parts.updating)
        for (auto& c : active[i].data->components)
            if (c->started_ && c->enabledFired_) due.emplace_back(active[i].id, c.get());
    for (auto& [owner, c] : due) {
        const ObjectData* d = data(owner);
        if (!d || !d->activeInHierarchy || c->destroyed_ || !c->started_ || !c->enabledFired_) continue;
        if (isBeingDestroyed(owner)) continue;
        c->onUpdate();
    }
    due.clear();
    if (due.capacity() > impl_->updateList.capacity()) due.swap(impl_->updateList);
}

const std::vector<ActiveObject>& Scene::activeObjects(bool withTransforms) {
    auto& list = impl_->active;
    if (impl_->activeVersion != structureVersion_) {
        list.clear();
        collectMembers(impl_->root, ActiveObject::kNoParent, list);
        impl_->activeVersion = structureVersion_;
        impl_->transformsVersion = 0;
        ActiveParts& parts = impl_->parts;
        parts.colliders.clear();
        parts.drawables.clear();
        parts.animated.clear();
        parts.particles.clear();
        parts.updating.clear();
        for (uint32_t i = 0; i < list.size(); ++i) {
            ObjectData& d = *list[i].data;
            if (d.collider) parts.colliders.push_back({i, d.collider.get()});
            ActiveDrawable entry{i};
            bool drawsAny = false;
#define ENG_PART_DRAWN(name, Type, Name, drawn) \
    ENG_PART_IF_##drawn(entry.name = d.name.get(); drawsAny |= entry.name != nullptr;)
            ENG_BUILTIN_PARTS(ENG_PART_DRAWN)
#undef ENG_PART_DRAWN
            if (drawsAny) parts.drawables.push_back(entry);
            if (d.animation) parts.animated.push_back(i);
            if (d.particles) parts.particles.push_back(i);
            if (!d.components.empty()) parts.updating.push_back(i);
        }
    }
    if (withTransforms && impl_->transformsVersion != transformVersion_) {
        // Parents come before their children, so one pass in list order composes them; an
        // entry is worked out when it was marked or its parent's was worked out in this pass.
        const bool all = impl_->transformsVersion == 0;
        const uint32_t pass = ++impl_->worldPass;
        for (ActiveObject& a : list) {
            ObjectData& d = *a.data;
            if (!all && !d.transformDirty && (a.parent == ActiveObject::kNoParent || list[a.parent].worldPass != pass))
                continue;
            d.transformDirty = false;
            a.worldPass = pass;
            const Vec2 t = d.localPosition.xy(), s = d.localScale.xy();
            const Affine2 local = d.localRotation == 0 ? Affine2{s.x, 0, 0, s.y, t.x, t.y}
                                                       : Affine2::trs(t, d.localRotation, s);
            if (a.parent == ActiveObject::kNoParent) {
                a.world = local;
                a.worldZ = d.localPosition.z;
            } else {
                const ActiveObject& p = list[a.parent];
                a.world = p.world * local;
                a.worldZ = p.worldZ + d.localPosition.z;
            }
        }
        impl_->transformsVersion = transformVersion_;
    }
    return list;
}

const ActiveParts& Scene::activeParts() const { return impl_->parts; }

uint32_t Scene::worldPass() const { return impl_->worldPass; }

void Scene::collectMembers(ObjectId id, uint32_t parent, std::vector<ActiveObject>& out) const {
    ObjectData* d = data(id);
    if (!d || !d->activeInHierarchy || d->destroyPending || d->dying) return;
    const uint32_t self = static_cast<uint32_t>(out.size());
    out.push_back({id, d, Affine2{}, 0, parent});
    for (ObjectId c : d->children) collectMembers(c, self, out);
}

}  // namespace eng
