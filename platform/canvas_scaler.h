// Canvas scaler: how big the canvas is for a window. The window-to-reference ratios of
// width and height are blended in log space by the match value (0 = width, 1 = height)
// into the canvas's scale factor; the canvas then measures the window divided by it, so
// the matched side keeps its reference length and the other follows the window's shape.
// It sizes the canvas only: every backend shows the whole reference picture, fitted into
// the window with the surround beside it (letterbox.h, canvas_view.h, render/surround.h),
// whatever the match value.
#pragma once

#include "platform/types.h"

namespace eng {

struct CanvasScaler {
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0;

    float scaleFactor(Vec2 window) const;  // window pixels per canvas unit; 0 without an area
    Vec2 canvasSize(Vec2 window) const;    // in canvas units (reference pixels); 0 x 0 without an area
};

}  // namespace eng
