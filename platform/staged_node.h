// What a component's scene check sees of the object it sits on while the scene loader
// reads the scene, before anything is built: the object's name and local position, its
// parts, its children and the components read for them (their fields set; object
// references not yet resolved).
// The loader's staged objects implement it; see ComponentType::check in field_table.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/types.h"

namespace eng {

class StagedNode {
public:
    virtual const std::string& nodeName() const = 0;
    virtual Vec3 localPosition() const = 0;
    virtual bool hasSprite() const = 0;
    virtual bool hasCollider() const = 0;
    virtual size_t childCount() const = 0;
    virtual const StagedNode& childAt(size_t index) const = 0;
    virtual size_t componentCount() const = 0;
    virtual const Component& componentAt(size_t index) const = 0;

    // The first child of that name (first wins among duplicate names), or null.
    const StagedNode* childNamed(std::string_view name) const {
        for (size_t i = 0; i < childCount(); ++i)
            if (childAt(i).nodeName() == name) return &childAt(i);
        return nullptr;
    }
    // The first component of type T (or derived from it), or null.
    template <class T>
    const T* get() const {
        for (size_t i = 0; i < componentCount(); ++i)
            if (const T* t = componentAs<const T>(componentAt(i))) return t;
        return nullptr;
    }

protected:
    ~StagedNode() = default;
};

}  // namespace eng
