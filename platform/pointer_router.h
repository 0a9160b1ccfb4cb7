// Routes the pointer to components: press to the topmost collider under it, drag and
// release to the pressed object wherever the pointer is, enter and exit as it moves.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/scene.h"

namespace eng {

class Engine;

class PointerRouter {
public:
    void route(Engine& engine, const std::vector<ActiveObject>& active);
    GameObject pressed() const { return pressed_.valid() ? pressed_ : GameObject{}; }

private:
    GameObject pressed_, hovered_;
    Vec3 lastWorld_;
};

}  // namespace eng
