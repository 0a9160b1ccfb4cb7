// One frame's drawing as a flat list of numbers for the page's canvas painter
// (platform/web/lib/painter.js), so that a frame costs one call into JavaScript. Everything
// the painter needs is worked out here: canvas transforms, the mask groups, the text boxes.
// The painter draws each vector picture from a bitmap made once at its drawn size (the
// size under the op's transform), never from the vector picture itself.
//
// Layout (every word a float; ids and offsets are exact below 2^24):
//   Begin      op canvasW canvasH viewX viewY viewW viewH clearR clearG clearB clearA moving
//              (moving 1 while a transition runs; the painter tells a picture whose
//               drawn size changes from frame to frame by itself)
//   Sprite     op spriteId  a b c d e f  r g b a
//              (a..f: the canvas transform under which drawImage(picture, 0, 0, 1, 1) lands)
//   Text       op textOffset textBytes  a b c d e f  boxW boxH fontPx align  r g b a
//              (a..f: box space, in canvas pixels from the box's top-left, y down;
//               align 0 left, 1 centre, 2 right; the text is UTF-8 in PaintBuffer::text)
//   MaskBegin  op count  then count times: spriteId a b c d e f
//              (what follows, up to MaskEnd, shows only inside the union of these shapes)
//   MaskEnd    op
//   Fill       op  a b c d e f  r g b a
//              (an item without a picture: its quad filled with its colour, a plain panel)
//   Keep       op
//              (first, before Begin: the canvas as it stands, the frame painted last, is
//               kept as the previous frame of a transition that starts now)
//   Previous   op alpha
//              (last: the kept frame laid over the view at alpha, a transition's fade)
#pragma once

#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/web/canvas_view.h"

namespace eng::web {

enum class PaintOp { Begin = 1, Sprite = 2, Text = 3, MaskBegin = 4, MaskEnd = 5, Fill = 6, Keep = 7, Previous = 8 };

struct PaintBuffer {
    std::vector<float> words;
    std::string text;
};

// Builds the frame for a canvas of `canvasSize` backing pixels. `keepCanvas`: the list's
// transition starts with this frame, so what the canvas shows now is kept first.
PaintBuffer buildPaintBuffer(const DrawList& list, Vec2 canvasSize, bool keepCanvas = false);

// The transform under which a picture drawn at (0, 0, 1, 1), top row first, covers the
// item's unit square (0..1 from the bottom-left, mapped to world by `item`).
Affine2 pictureToCanvas(const Affine2& worldToCanvas, const Affine2& item);

}  // namespace eng::web
