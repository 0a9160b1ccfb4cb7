// Pointer and keys as the backend reports them, in reference-resolution pixels. The backend
// writes between frames; the frame step latches what arrived (beginFrame), so a press or a
// key counts for exactly one frame.
#pragma once

#include <vector>

#include "platform/types.h"

namespace eng {

enum class Key { Escape, F11 };

class Input {
public:
    void setPointer(Vec2 screen) { pointer_ = screen; }
    void pressPointer() { pendingDown_ = true; held_ = true; }
    void releasePointer() { pendingUp_ = true; held_ = false; }
    void pressKey(Key k) { pendingKeys_.push_back(k); }

    Vec2 pointer() const { return pointer_; }
    bool pointerHeld() const { return held_; }
    bool pointerWentDown() const { return wentDown_; }  // the primary button went down this frame
    bool pointerWentUp() const { return wentUp_; }
    bool keyWentDown(Key k) const;

    // On a touch screen, the smallest target a finger can hit, in reference pixels (0: the
    // pointer hits colliders exactly). The backend sets it from the screen: 48 CSS px on a
    // phone's page. Presses and hovering then treat every collider as at least this large
    // on each side (grown about its centre); the topmost rule is unchanged.
    void setMinimumTarget(float referencePixels) { minimumTarget_ = referencePixels > 0 ? referencePixels : 0; }
    float minimumTarget() const { return minimumTarget_; }

    // Called by the frame step: latches pending input for this frame.
    void beginFrame();

private:
    Vec2 pointer_;
    float minimumTarget_ = 0;
    bool held_ = false, pendingDown_ = false, pendingUp_ = false;
    bool wentDown_ = false, wentUp_ = false;
    std::vector<Key> pendingKeys_, keys_;
};

}  // namespace eng
