// Draws a frame's DrawList into pixels: the one drawing code of headless screenshots and
// the desktop window. The canvas is filled with the camera's view, whatever its size
// (fitting it into a window with bars is the window's job).
//
// - Sprite items draw their picture over the item's quad, tinted by its colour. An item
//   without a sprite fills its quad with its colour (a plain UI panel).
// - Text items draw their text in the item's box (the unit square under its transform):
//   glyphs fontSize world units per em, lines wrapped at the box width, aligned left,
//   centre or right, centred vertically.
// - An item that names masks is drawn only where at least one of those masks' pictures
//   has alpha above kMaskCutoff.
// - A list with a `previous` frame (a transition) gets that frame blended over it at
//   `previousAlpha`; the previous frame is drawn once per transition and kept.
//
// - A frame larger than kMaxFrameSide a side or kMaxFramePixels in all is not drawn: the
//   result is an empty bitmap and the refusal is reported (once for each size).
//
// A frame is drawn in two passes: pictures, texts and mask coverages are looked up or made
// on the calling thread, then bands of rows are drawn on a few threads at once.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/draw_list.h"
#include "platform/render/band_pool.h"
#include "platform/render/bitmap.h"
#include "platform/render/picture_cache.h"
#include "platform/render/rasterizer.h"
#include "platform/render/text_cache.h"

namespace eng {

class SoftwareRenderer {
public:
    using Logger = std::function<void(const std::string&)>;
    static constexpr float kMaskCutoff = 0.2f;

    // `threads` counts the calling thread; 0 picks up to 4 from the hardware.
    explicit SoftwareRenderer(Logger log = {}, int threads = 0);

    // Draws the frame into a width x height canvas and returns it (valid until the next call);
    // empty when that size is refused.
    const Bitmap& render(const DrawList& list, const Assets& assets, int width, int height);
    const Bitmap& frame() const { return frame_; }

    PictureCache& pictures() { return pictures_; }
    // SVG rasters kept between runs, for this renderer and the one of a transition's frame.
    void setRasterStore(RasterStore* store);
    TextCache& texts() { return texts_; }

private:
    // One quad to draw, with everything it needs already at hand.
    struct Command {
        const Bitmap* picture;  // null: fill with the colour
        Affine2 quad;
        Color color;
        const Coverage* clip;
    };
    const Coverage* coverageFor(const DrawList& list, const Assets& assets, const std::vector<int>& masks,
                                const Affine2& view);
    bool addSprite(const DrawItem& item, const Assets& assets, const Affine2& quad, const Coverage* clip);
    void addText(const DrawItem& item, const Affine2& box, float pixelsPerWorldUnit, const Coverage* clip);

    void blendPrevious(const DrawList& list, const Assets& assets);

    Logger log_;
    Bitmap frame_;
    int refusedWidth_ = 0, refusedHeight_ = 0;  // the last size refused, reported once
    // A transition's previous frame, drawn by a renderer of its own and kept while the
    // same one is handed over.
    std::unique_ptr<SoftwareRenderer> previousRenderer_;
    std::shared_ptr<const DrawList> previousDrawn_;  // held, so that its address is not reused
    PictureCache pictures_;
    TextCache texts_;
    BandPool bands_;
    std::vector<Command> commands_;
    std::map<std::vector<int>, Coverage> coverages_;  // this frame's, by sorted mask indices
    RasterStore* store_ = nullptr;
};

}  // namespace eng
