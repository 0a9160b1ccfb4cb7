// A button listener: a click (press and release over the object's collider) calls an
// operation by name on a component of a target object. Scene data binds buttons this way.
#pragma once

#include <string>

#include "platform/field_table.h"

namespace eng {

class UiButton : public Component {
    ENG_COMPONENT(UiButton)
public:
    GameObject target;      // the object carrying the component; none = this object
    std::string component;  // its type name
    std::string operation;  // an operation of that type

    void onPointerDown(const PointerEvent&) override;
    void onPointerUp(const PointerEvent& e) override;

    // Runs the bound operation now; false (with a debug-log line) when it cannot be found.
    bool fire();

private:
    bool pressed_ = false;
};

}  // namespace eng
