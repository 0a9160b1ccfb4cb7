// Routes the pointer to components: press to the topmost collider under it, drag and
// release to the pressed object wherever the pointer is, enter and exit as it moves.
//
// A press belongs to the object it began on. Presses are numbered as they are routed (before
// any handler runs), so something opened by a handler of a press (a view shown on its
// release, even in the same frame) can tell that press from its own: it notes pressSerial()
// when it opens and takes only presses numbered higher.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/picking.h"
#include "platform/scene.h"

namespace eng {

class Engine;

class PointerRouter {
public:
    // `active` is the list Scene::activeObjects() has just returned; `boxes` are refreshed
    // from it.
    void route(Engine& engine, const std::vector<ActiveObject>& active, ColliderBoxes& boxes);
    GameObject pressed() const { return pressed_.valid() ? pressed_ : GameObject{}; }
    uint64_t pressSerial() const { return presses_; }  // presses routed so far (0: none yet)

private:
    GameObject pressed_, hovered_;
    Vec3 lastWorld_;
    uint64_t presses_ = 0;
};

}  // namespace eng
