#include "platform/sdl/letterbox.h"

#include <algorithm>

namespace eng::desktop {

ViewBox fitView(Vec2 window, Vec2 reference) {
    if (window.x <= 0 || window.y <= 0 || reference.x <= 0 || reference.y <= 0) return {};
    ViewBox box;
    box.scale = std::min(window.x / reference.x, window.y / reference.y);
    box.width = reference.x * box.scale;
    box.height = reference.y * box.scale;
    box.x = (window.x - box.width) / 2;
    box.y = (window.y - box.height) / 2;
    return box;
}

std::optional<Vec2> windowToReference(Vec2 point, const ViewBox& box, Vec2 reference) {
    if (box.empty() || reference.x <= 0 || reference.y <= 0) return std::nullopt;
    const float u = std::clamp((point.x - box.x) / box.width, 0.0f, 1.0f);
    const float v = std::clamp((point.y - box.y) / box.height, 0.0f, 1.0f);
    return Vec2{u * reference.x, (1 - v) * reference.y};
}

bool insideView(Vec2 point, const ViewBox& box) {
    return !box.empty() && point.x >= box.x && point.x <= box.x + box.width && point.y >= box.y &&
           point.y <= box.y + box.height;
}

}  // namespace eng::desktop
