// What one frame draws, built by the engine from the scene and handed to the backend.
// Items are already in drawing order: sorting order, then depth-first hierarchy order (and
// within one object: sprite, image, text, then its particles).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/parts.h"
#include "platform/types.h"

namespace eng {

// The orthographic camera: the world rectangle shown on the canvas.
struct Camera {
    Vec2 center;
    float height = 10;        // world units from bottom to top of the view
    float aspect = 16.0f / 9; // width / height of the reference resolution
    Vec2 referenceResolution{1280, 720};
    friend bool operator==(const Camera&, const Camera&) = default;
    Rect viewRect() const {
        const float w = height * aspect;
        return {{center.x - w / 2, center.y - height / 2}, {center.x + w / 2, center.y + height / 2}};
    }
};

struct DrawMask {
    Sprite sprite;
    Affine2 transform;  // maps the picture's unit square (0..1, from bottom-left) to world
    int backSortingOrder = 0, frontSortingOrder = 0;
    friend bool operator==(const DrawMask&, const DrawMask&) = default;
};

struct DrawItem {
    enum class Kind { Sprite, Text } kind = Kind::Sprite;
    Sprite sprite;      // none: a plain rectangle of `color` (an image without picture, a particle)
    Affine2 transform;  // maps the unit square (0..1, from bottom-left) to world
    Color color;
    int sortingOrder = 0;
    std::vector<int> masks;  // indexes into DrawList::masks that clip this item (union)
    // Text items
    std::string text;
    float fontSize = 0;  // world units
    TextAlign align = TextAlign::Center;
    friend bool operator==(const DrawItem&, const DrawItem&) = default;
};

struct DrawList {
    Camera camera;
    Color clear{0, 0, 0, 1};
    std::vector<DrawMask> masks;
    std::vector<DrawItem> items;
    // A transition in progress (Engine::startTransition): the frame drawn just before it
    // began, laid over this one at `previousAlpha` (falling from 1 to 0 over the
    // transition), so the picture changes smoothly. The same `previous` is handed over in
    // every frame of one transition; it has no `previous` of its own.
    std::shared_ptr<const DrawList> previous;
    float previousAlpha = 0;
    // Two frames are equal when they draw the same: the same items, masks, camera and
    // clear colour, and the same transition frame (by identity) at the same alpha.
    friend bool operator==(const DrawList&, const DrawList&) = default;
};

}  // namespace eng
