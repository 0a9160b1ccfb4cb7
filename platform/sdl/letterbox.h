// Where the scene's view sits in the window, and where a window point lands in the game.
// The whole view is always shown: it keeps the reference resolution's aspect and is made
// as large as the window allows, centred, with bars on whichever sides are left over
// (above and below in a taller window, at the sides in a wider one; the window draws the
// picture's edges carried on there, render/surround.h). The canvas scaler's match value
// does not crop it; it sizes the canvas (CanvasScaler in engine.h).
// Pure maths, so it is testable without a window.
#pragma once

#include <optional>

#include "platform/types.h"

namespace eng::desktop {

// A rectangle in window pixels, y going down.
struct ViewBox {
    float x = 0, y = 0, width = 0, height = 0;
    float scale = 0;  // window pixels per reference pixel
    bool empty() const { return width <= 0 || height <= 0; }
};

ViewBox fitView(Vec2 window, Vec2 reference);

// A window point (y down) to reference-resolution pixels with the origin at the bottom-left
// of the view. Points outside the view (in the bars) are clamped to its edge; none when the
// view has no area.
std::optional<Vec2> windowToReference(Vec2 point, const ViewBox& box, Vec2 reference);

// The point lies on the view (its edges included), not in the bars beside it: only there
// does a press begin.
bool insideView(Vec2 point, const ViewBox& box);

}  // namespace eng::desktop
