// Scene-wide lookups by component type, for the few places that search the whole scene.
#pragma once

#include "platform/scene.h"

namespace eng {

// The first component of type T on a live object, in depth-first hierarchy order
// (inactive objects included); nullptr when there is none.
template <class T>
T* findComponent(const Scene& scene) {
    T* found = nullptr;
    scene.forEach([&found](GameObject o) {
        if (!found) found = o.get<T>();
    });
    return found;
}

}  // namespace eng
