// Pointer and key events from the page, queued until the next frame. The browser may
// deliver a whole click (down, up) between two animation frames; the game must see the
// press in one frame and the release in a later one, at the positions they happened, so
// each frame takes the events up to and including its first press or release.
//
// While the page shows an ad, input is blocked: new presses, moves and keys are dropped,
// but a press that began before the ad still ends, so no drag is left hanging.
#pragma once

#include <deque>
#include <vector>

#include "platform/types.h"

namespace eng::web {

struct InputEvent {
    enum class Kind { Move, Down, Up, Escape } kind = Kind::Move;
    Vec2 position;  // reference-resolution pixels, origin bottom-left (pointer events)
};

class InputQueue {
public:
    void push(const InputEvent& event);
    // The events for this frame, in order; the rest wait for later frames.
    std::vector<InputEvent> takeFrame();

    void setBlocked(bool blocked) { blocked_ = blocked; }
    bool blocked() const { return blocked_; }
    bool pointerHeld() const { return held_; }
    size_t pending() const { return queue_.size(); }

private:
    std::deque<InputEvent> queue_;
    bool held_ = false;     // as the queued events leave it
    bool blocked_ = false;
};

}  // namespace eng::web
