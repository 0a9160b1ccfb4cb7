// The surround's bands from the frame just drawn (see surround.h).
#include "platform/render/surround.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {
namespace {

// Index `d` steps in from an edge of a run of `extent` pixels, mirrored back and forth (a
// picture smaller than the edge strip).
int reflect(int d, int extent) {
    const int m = d % (2 * extent);
    return m < extent ? m : 2 * extent - 1 - m;
}

bool sideways(SurroundSide side) { return side == SurroundSide::Left || side == SurroundSide::Right; }

// Fills `band.cells` from `frame`: `across` cells of `cell` frame pixels outward from the
// side's edge, `along` cells along it.
void fillBand(const Bitmap& frame, SurroundBand& band, int cell, int across) {
    const bool side = sideways(band.side);
    const int along = side ? (frame.height + cell - 1) / cell : (frame.width + cell - 1) / cell;
    const int mirrored = std::min(kSurroundMirrorCells, across);
    const int depth = mirrored * cell;  // frame pixels read inward from the edge
    // Mean colour of each mirrored cell, [along][mirrored] of r, g, b.
    std::vector<uint32_t> sums(size_t(along) * size_t(mirrored) * 3, 0);
    std::vector<uint32_t> counts(size_t(along) * size_t(mirrored), 0);
    const auto add = [&](int a, int k, uint32_t p) {
        const size_t c = size_t(a) * size_t(mirrored) + size_t(k);
        sums[c * 3] += pixelR(p);
        sums[c * 3 + 1] += pixelG(p);
        sums[c * 3 + 2] += pixelB(p);
        ++counts[c];
    };
    if (side) {
        // The strip's columns, outward order, worked out once (no division per pixel).
        const bool left = band.side == SurroundSide::Left;
        std::vector<int> column(static_cast<size_t>(depth));
        for (int d = 0; d < depth; ++d) {
            const int x = reflect(d, frame.width);
            column[size_t(d)] = left ? x : frame.width - 1 - x;
        }
        for (int y = 0, a = 0, next = cell; y < frame.height; ++y) {
            if (y == next) ++a, next += cell;
            const uint32_t* row = frame.pixels.data() + size_t(y) * size_t(frame.width);
            for (int d = 0; d < depth; ++d) add(a, d / cell, row[column[size_t(d)]]);
        }
    } else {
        const bool top = band.side == SurroundSide::Top;
        for (int d = 0; d < depth; ++d) {
            const int r = reflect(d, frame.height);
            const uint32_t* row = frame.pixels.data() + size_t(top ? r : frame.height - 1 - r) * size_t(frame.width);
            const int k = d / cell;
            for (int x = 0, a = 0, next = cell; x < frame.width; ++x) {
                if (x == next) ++a, next += cell;
                add(a, k, row[x]);
            }
        }
    }
    std::vector<float> mean(sums.size());
    for (size_t c = 0; c < counts.size(); ++c)
        for (size_t i = 0; i < 3; ++i)
            mean[c * 3 + i] = float(sums[c * 3 + i]) / float(std::max<uint32_t>(1, counts[c]));

    // The deepest mirrored cells along the edge, summed up to each (for the widening blur).
    std::vector<float> prefix(size_t(along + 1) * 3, 0);
    for (int a = 0; a < along; ++a)
        for (int i = 0; i < 3; ++i)
            prefix[size_t(a + 1) * 3 + i] =
                prefix[size_t(a) * 3 + i] + mean[(size_t(a) * size_t(mirrored) + size_t(mirrored - 1)) * 3 + i];

    const int w = side ? across : along, h = side ? along : across;
    if (band.cells.width != w || band.cells.height != h) band.cells = Bitmap(w, h);
    band.cells.opaque = true;
    for (int k = 0; k < across; ++k) {
        // Darker with distance from the picture, measured at the cell's middle.
        const float t = (float(k) + 0.5f) / float(across);
        const float f = kSurroundNear + (kSurroundFar - kSurroundNear) * t;
        const int radius = k < mirrored ? 0 : int(std::lround(float(k - mirrored + 1) * kSurroundSpread));
        for (int a = 0; a < along; ++a) {
            float rgb[3];
            if (k < mirrored) {
                for (int i = 0; i < 3; ++i) rgb[i] = mean[(size_t(a) * size_t(mirrored) + size_t(k)) * 3 + i];
            } else {
                const int lo = std::max(0, a - radius), hi = std::min(along, a + radius + 1);
                for (int i = 0; i < 3; ++i)
                    rgb[i] = (prefix[size_t(hi) * 3 + i] - prefix[size_t(lo) * 3 + i]) / float(hi - lo);
            }
            // Premultiplied pixels over black: their colour channels are what shows.
            const auto channel = [&](int i) { return uint32_t(std::clamp(rgb[i] * f, 0.0f, 255.0f) + 0.5f); };
            const uint32_t p = packPixel(channel(0), channel(1), channel(2), 255);
            switch (band.side) {
                case SurroundSide::Left: band.cells.at(across - 1 - k, a) = p; break;
                case SurroundSide::Right: band.cells.at(k, a) = p; break;
                case SurroundSide::Top: band.cells.at(a, across - 1 - k) = p; break;
                case SurroundSide::Bottom: band.cells.at(a, k) = p; break;
            }
        }
    }
}

}  // namespace

void buildSurround(const Bitmap& frame, const OutputBox& view, Vec2 output, std::vector<SurroundBand>& bands) {
    size_t used = 0;
    const auto finish = [&] { bands.resize(used); };
    if (frame.empty() || view.width <= 0 || view.height <= 0 || output.x <= 0 || output.y <= 0) return finish();
    const int cell = std::max(1, int(std::lround(float(frame.height) / float(kSurroundCellsPerHeight))));
    const float right = output.x - (view.x + view.width), bottom = output.y - (view.y + view.height);
    struct Side {
        SurroundSide side;
        float thickness;  // output pixels beside the view
        OutputBox place;
    };
    const Side sides[] = {
        {SurroundSide::Left, view.x, {0, view.y, view.x + 1, view.height}},
        {SurroundSide::Right, right, {view.x + view.width - 1, view.y, right + 1, view.height}},
        {SurroundSide::Top, view.y, {view.x, 0, view.width, view.y + 1}},
        {SurroundSide::Bottom, bottom, {view.x, view.y + view.height - 1, view.width, bottom + 1}},
    };
    for (const Side& s : sides) {
        if (s.thickness < 1) continue;
        // The band's depth in frame pixels (the frame may be drawn smaller than the view).
        const float frameScale = sideways(s.side) ? float(frame.width) / view.width : float(frame.height) / view.height;
        const int across = std::max(1, int(std::ceil(s.thickness * frameScale / float(cell))));
        if (bands.size() <= used) bands.emplace_back();
        SurroundBand& band = bands[used++];
        band.side = s.side;
        band.place = s.place;
        fillBand(frame, band, cell, across);
    }
    finish();
}

}  // namespace eng
