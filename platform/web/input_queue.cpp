#include "platform/web/input_queue.h"

namespace eng::web {

void InputQueue::push(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
        case Kind::Down:
            if (blocked_ || held_) return;  // a second button or finger adds nothing
            held_ = true;
            break;
        case Kind::Up:
            if (!held_) return;  // the release of a press that was dropped
            held_ = false;
            break;
        case Kind::Move:
            if (blocked_ && !held_) return;
            // Consecutive moves collapse into the latest one.
            if (!queue_.empty() && queue_.back().kind == Kind::Move) {
                queue_.back() = event;
                return;
            }
            break;
        case Kind::Escape:
            if (blocked_) return;
            break;
    }
    queue_.push_back(event);
}

std::vector<InputEvent> InputQueue::takeFrame() {
    std::vector<InputEvent> frame;
    while (!queue_.empty()) {
        const InputEvent e = queue_.front();
        queue_.pop_front();
        frame.push_back(e);
        if (e.kind == InputEvent::Kind::Down || e.kind == InputEvent::Kind::Up) break;
    }
    return frame;
}

}  // namespace eng::web
