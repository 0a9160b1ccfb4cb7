// The canvas scaler's sizes for a window (see canvas_scaler.h).
#include <algorithm>
#include <cmath>

#include "platform/canvas_scaler.h"

namespace eng {

float CanvasScaler::scaleFactor(Vec2 window) const {
    if (window.x <= 0 || window.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 0;
    const float match = std::clamp(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 0.0f, 0.0f, 1.0f);
    const float logWidth = std::log2(window.x / referenceResolution.x);
    const float logHeight = std::log2(window.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vec2 CanvasScaler::canvasSize(Vec2 window) const {
    const float s = scaleFactor(window);
    return s > 0 ? Vec2{window.x / s, window.y / s} : Vec2{};
}

}  // namespace eng
