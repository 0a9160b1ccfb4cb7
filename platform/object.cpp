// GameObject: a handle that forwards to the scene's slot, or does nothing when it is none.
#include "platform/object.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/picking.h"
#include "platform/scene.h"

namespace eng {

namespace {

const std::string kEmpty;

float normalizeDegrees(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    return r >= 360.0f ? 0.0f : r;
}

Affine2 localMatrix(const ObjectData& d) {
    return Affine2::trs(d.localPosition.xy(), d.localRotation, d.localScale.xy());
}

}  // namespace

ObjectData* GameObject::data() const { return scene_ ? scene_->data(id_) : nullptr; }

bool GameObject::valid() const { return data() != nullptr; }

Engine* GameObject::engine() const { return scene_ ? &scene_->engine() : nullptr; }

const std::string& GameObject::name() const {
    const ObjectData* d = data();
    return d ? d->name : kEmpty;
}

void GameObject::setName(std::string name) {
    if (ObjectData* d = data()) d->name = std::move(name);
}

const std::string& GameObject::tag() const {
    const ObjectData* d = data();
    return d ? d->tag : kEmpty;
}

void GameObject::setTag(std::string tag) {
    if (ObjectData* d = data()) d->tag = std::move(tag);
}

std::string GameObject::path() const {
    const ObjectData* d = data();
    if (!d) return "";
    if (!parent().valid() && !d->isTemplateRoot) return "";  // the scene root
    std::string p = d->name;
    // The scene root's name is not part of paths; a template root's name is.
    for (GameObject up = parent(); up.valid(); up = up.parent()) {
        if (!up.parent().valid() && !up.data()->isTemplateRoot) break;
        p = up.name() + "/" + p;
    }
    return p;
}

bool GameObject::activeSelf() const {
    const ObjectData* d = data();
    return d && d->activeSelf;
}

bool GameObject::activeInHierarchy() const {
    const ObjectData* d = data();
    return d && d->activeInHierarchy;
}

void GameObject::setActive(bool active) {
    if (valid()) scene_->setActive(id_, active);
}

GameObject GameObject::parent() const {
    const ObjectData* d = data();
    if (!d || !scene_->data(d->parent)) return {};
    return GameObject(scene_, d->parent);
}

void GameObject::setParent(GameObject parent, bool keepWorldPosition) {
    if (valid()) scene_->setParent(id_, parent.scene() == scene_ ? parent.id() : ObjectId{}, keepWorldPosition);
}

GameObject GameObject::root() const {
    if (!valid()) return {};
    GameObject g = *this;
    while (g.parent().valid()) g = g.parent();
    return g;
}

int GameObject::childCount() const {
    const ObjectData* d = data();
    return d ? static_cast<int>(d->children.size()) : 0;
}

GameObject GameObject::child(int index) const {
    const ObjectData* d = data();
    if (!d || index < 0 || index >= static_cast<int>(d->children.size())) return {};
    return GameObject(scene_, d->children[index]);
}

int GameObject::siblingIndex() const {
    const GameObject p = parent();
    if (!p.valid()) return 0;
    const auto& kids = p.data()->children;
    for (size_t i = 0; i < kids.size(); ++i)
        if (kids[i] == id_) return static_cast<int>(i);
    return 0;
}

void GameObject::setSiblingIndex(int index) {
    if (valid()) scene_->setSiblingIndex(id_, index);
}

GameObject GameObject::find(std::string_view path) const {
    GameObject cur = *this;
    while (cur.valid() && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (step.empty()) continue;
        GameObject next;
        for (ObjectId c : cur.data()->children) {
            const ObjectData* cd = scene_->data(c);
            if (cd && cd->name == step) {
                next = GameObject(scene_, c);
                break;
            }
        }
        cur = next;
    }
    return cur.valid() ? cur : GameObject{};
}

bool GameObject::isChildOf(GameObject ancestor) const {
    if (!ancestor.valid() || ancestor.scene_ != scene_) return false;
    for (GameObject g = *this; g.valid(); g = g.parent())
        if (g.id_ == ancestor.id_) return true;
    return false;
}

// ---------------------------------------------------------------------------------------
// Transform

Vec3 GameObject::localPosition() const {
    const ObjectData* d = data();
    return d ? d->localPosition : Vec3{};
}

void GameObject::setLocalPosition(Vec3 p) {
    if (ObjectData* d = data()) {
        d->localPosition = p;
        scene_->touchTransform(*d);
    }
}

Vec3 GameObject::localScale() const {
    const ObjectData* d = data();
    return d ? d->localScale : Vec3{};
}

void GameObject::setLocalScale(Vec3 s) {
    if (ObjectData* d = data()) {
        d->localScale = s;
        scene_->touchTransform(*d);
    }
}

float GameObject::localRotation() const {
    const ObjectData* d = data();
    return d ? normalizeDegrees(d->localRotation) : 0.0f;
}

void GameObject::setLocalRotation(float degrees) {
    if (ObjectData* d = data()) {
        d->localRotation = degrees;
        scene_->touchTransform(*d);
    }
}

Affine2 GameObject::worldMatrix() const {
    const ObjectData* d = data();
    if (!d) return {};
    // Composed from the top, in the same order as the frame's hierarchy walk.
    std::vector<const ObjectData*> chain;
    for (GameObject g = *this; g.valid(); g = g.parent()) chain.push_back(g.data());
    Affine2 m;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) m = m * localMatrix(**it);
    return m;
}

Vec3 GameObject::position() const {
    const ObjectData* d = data();
    if (!d) return {};
    const Affine2 m = worldMatrix();
    float z = 0;
    for (GameObject g = *this; g.valid(); g = g.parent()) z += g.data()->localPosition.z;
    return {m.tx, m.ty, z};
}

void GameObject::setPosition(Vec3 world) {
    ObjectData* d = data();
    if (!d) return;
    const GameObject p = parent();
    const Affine2 inv = p.valid() ? p.worldMatrix().inverse() : Affine2{};
    const Vec2 local = inv.apply(world.xy());
    d->localPosition = {local.x, local.y, world.z - (p.valid() ? p.position().z : 0.0f)};
    scene_->touchTransform(*d);
}

float GameObject::worldRotation() const {
    float r = 0;
    for (GameObject g = *this; g.valid(); g = g.parent()) r += g.data()->localRotation;
    return valid() ? normalizeDegrees(r) : 0.0f;
}

// ---------------------------------------------------------------------------------------
// Parts

#define ENG_PART_ACCESS(name, Type, Name, drawn) \
    Type* GameObject::name() const {             \
        ObjectData* d = data();                  \
        return d ? d->name.get() : nullptr;      \
    }                                            \
    Type* GameObject::add##Name() {              \
        ObjectData* d = data();                  \
        if (!d) return nullptr;                  \
        if (!d->name) {                          \
            d->name = std::make_unique<Type>();  \
            scene_->touchStructure();            \
        }                                        \
        return d->name.get();                    \
    }
ENG_BUILTIN_PARTS(ENG_PART_ACCESS)
#undef ENG_PART_ACCESS

Rect GameObject::spriteBounds() const {
    const ObjectData* d = data();
    if (!d) return {};
    const Affine2 m = worldMatrix();
    const SpriteInfo* info = d->sprite ? scene_->engine().assets().sprite(d->sprite->sprite) : nullptr;
    if (!info) return {m.apply({0, 0}), m.apply({0, 0})};
    const Vec2 size = info->worldSize();
    const Vec2 min{-info->pivot.x * size.x, -info->pivot.y * size.y};
    return worldBox(m, min, min + size);
}

Rect GameObject::colliderBounds() const {
    const ObjectData* d = data();
    if (!d) return {};
    const Affine2 m = worldMatrix();
    if (!d->collider) return {m.apply({0, 0}), m.apply({0, 0})};
    return colliderRect(*d->collider, m);
}

// ---------------------------------------------------------------------------------------
// Components

const std::vector<std::unique_ptr<Component>>* GameObject::components() const {
    const ObjectData* d = data();
    return d ? &d->components : nullptr;
}

Component* GameObject::addComponent(std::unique_ptr<Component> c) {
    return valid() ? scene_->addComponent(id_, std::move(c)) : nullptr;
}

}  // namespace eng
