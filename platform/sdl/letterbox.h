// Where the scene's view sits in the window, and where a window point lands in the game.
// The view always keeps the reference resolution's aspect. Its scale follows the canvas
// scaler: the window-to-reference ratios of width and height are blended in log space by
// the match value (0 = width, 1 = height), so match 1 fills the window's height (bars at
// the sides of a wider window, the sides cut off in a narrower one) and match 0 its width.
// Pure maths, so it is testable without a window.
#pragma once

#include <optional>

#include "platform/types.h"

namespace eng::desktop {

// A rectangle in window pixels, y going down; it may reach past the window's edges.
struct ViewBox {
    float x = 0, y = 0, width = 0, height = 0;
    float scale = 0;  // window pixels per reference pixel
    bool empty() const { return width <= 0 || height <= 0; }
};

ViewBox fitView(Vec2 window, Vec2 reference, float matchWidthOrHeight);

// A window point (y down) to reference-resolution pixels with the origin at the bottom-left
// of the view. Points outside the view (in the bars) are clamped to its edge; none when the
// view has no area.
std::optional<Vec2> windowToReference(Vec2 point, const ViewBox& box, Vec2 reference);

}  // namespace eng::desktop
