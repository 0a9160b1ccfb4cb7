// Where the camera's view lands on the page's canvas, and where a pointer on the canvas
// element lands in the game. The page may stretch the element (CSS size) independently of
// its backing store (canvas pixels), and the element may not have the view's aspect: the
// view then sits centred in the largest rectangle of its own aspect (letter-box bars).
#pragma once

#include <optional>

#include "platform/draw_list.h"
#include "platform/types.h"

namespace eng::web {

// A rectangle in canvas pixels, y going down.
struct Viewport {
    float x = 0, y = 0, width = 0, height = 0;
};

// The letter-boxed rectangle of `aspect` (width / height) inside a canvas of the given size.
Viewport fitViewport(float canvasWidth, float canvasHeight, float aspect);

// World units to canvas pixels for `camera` shown in `viewport` (canvas y goes down).
Affine2 worldToCanvas(const Camera& camera, const Viewport& viewport);

// What the page measured of the canvas element at the moment of a pointer event.
struct CanvasMetrics {
    Vec2 cssSize;     // the element's box on the page (getBoundingClientRect)
    Vec2 canvasSize;  // its backing store (canvas.width, canvas.height)
};

// The smallest target a finger should be given, in CSS px (the usual guideline for touch).
constexpr float kMinimumTouchCss = 48;

// `css` CSS px in reference pixels for the view drawn in the canvas (0 when it has no area).
float minimumTargetPixels(const CanvasMetrics& metrics, const Camera& camera, float css);

struct ReferencePoint {
    Vec2 position;  // reference-resolution pixels, origin at the bottom-left of the view
    bool inView = false;  // false in the letter-box bars (the position is then clamped to the view's edge)
};

// A point relative to the element's top-left corner, in CSS pixels, to the game's
// reference pixels; none when the element has no area.
std::optional<ReferencePoint> clientToReference(Vec2 client, const CanvasMetrics& metrics, const Camera& camera);

}  // namespace eng::web
