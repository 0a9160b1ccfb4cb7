// The surround: what a window of another shape than the 16:9 picture shows beside it in
// place of black bars. The picture's own edges are carried on outward: along each side the
// picture leaves uncovered, the frame's outermost strip (a few cells deep) is mirrored at
// the edge, and its deepest cells are stretched on to the window's edge, blurred along the
// edge the more the further out (so no object of the picture is copied beside it and it
// reads as surround, not as playfield) and darkened the more the further from the picture.
// Made from the frame just drawn, so it follows every view (room, close-up, title, end
// screen) at no second scene render; it reads only that strip of the frame. The bands come
// out small (one pixel per cell); the window stretches each smoothly over its place.
// Drawing only: the picture's place and the pointer's mapping are the fit's
// (sdl/letterbox.h), and a press in the surround reaches nothing.
#pragma once

#include <vector>

#include "platform/render/bitmap.h"

namespace eng {

enum class SurroundSide { Left, Right, Top, Bottom };

// A rectangle in output pixels, y going down.
struct OutputBox {
    float x = 0, y = 0, width = 0, height = 0;
};

struct SurroundBand {
    SurroundSide side = SurroundSide::Left;
    // Where the band is shown: from the output's edge to the picture's, and one pixel under
    // the picture (drawn first, the picture then covers that pixel, so no seam of black
    // shows where a fractional edge is rounded).
    OutputBox place;
    // Opaque premultiplied cells laid out as `place` is (rows from the top, the far side of
    // a left band in column 0), to be stretched over it with smoothing.
    Bitmap cells;
};

// Brightness of the carried-on art at the picture's edge and at the output's edge.
constexpr float kSurroundNear = 0.75f, kSurroundFar = 0.45f;
// The picture's height in cells: the blur's size, whatever the output's density.
constexpr int kSurroundCellsPerHeight = 90;
// Cells of the picture's edge strip mirrored next to it; beyond them each cell is that
// strip stretched on, averaged over this many cells more on each side along the edge per
// cell of distance.
constexpr int kSurroundMirrorCells = 2;
constexpr float kSurroundSpread = 1.0f;

// The bands for `frame`, shown at `view` in an output of `output` pixels: one for each side
// with at least a whole pixel of output beside the view, none when the view fills the output
// or either has no area. `bands` keeps its bitmaps' memory from call to call.
void buildSurround(const Bitmap& frame, const OutputBox& view, Vec2 output, std::vector<SurroundBand>& bands);

}  // namespace eng
