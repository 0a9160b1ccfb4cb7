// Input latching: what the backend reported since the last frame becomes this frame's input.
#include <algorithm>

#include "platform/input.h"

namespace eng {

void Input::beginFrame() {
    wentDown_ = pendingDown_;
    wentUp_ = pendingUp_;
    pendingDown_ = pendingUp_ = false;
    keys_ = std::move(pendingKeys_);
    pendingKeys_.clear();
}

bool Input::keyWentDown(Key k) const { return std::find(keys_.begin(), keys_.end(), k) != keys_.end(); }

}  // namespace eng
