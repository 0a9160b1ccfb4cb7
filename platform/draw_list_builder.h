// Turning the scene's drawn parts into a draw list. Items come in drawing order: sorting
// order, then depth-first hierarchy order, and within one object sprite, image, text, then
// its particles; masks come in hierarchy order and clip the items whose sorting order lies
// in their range. Each drawn part has its gathering hook (gatherPart in
// draw_list_builder.cpp) that ENG_BUILTIN_PARTS drives.
//
// The builder keeps what it last wrote into the frame on screen: built in place, that
// frame is sorted again only when an entry came, went or changed its order (or a mask
// changed), else only the items that draw something else are written. Any other list is
// written whole. It reads texts as they are; holding them to their bound is done before.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/draw_list.h"
#include "platform/scene.h"

namespace eng {

// What a transition in progress does to this frame: the kept frame laid over it at
// `previousAlpha`, and the zoom of the items whose sorting order lies in [zoomBack, zoomFront].
struct DrawOverlay {
    std::shared_ptr<const DrawList> previous;
    float previousAlpha = 0;
    std::optional<Affine2> zoom;
    int zoomBack = 0, zoomFront = 0;
    // The smallest font size a text is drawn at, in world units (0: as the scene gives it);
    // see flooredFontSize (platform/phone_screen.h).
    float minimumFontSize = 0;
    bool zooms(int order) const { return zoom && order >= zoomBack && order <= zoomFront; }
};

class DrawListBuilder {
public:
    // One entry of the frame, small and sortable; `seq` indexes its payload.
    struct Source {
        int order;
        uint32_t seq;     // position in gathering order
        uint32_t object;  // index into the scene's drawables (ActiveParts), hierarchy order
        uint32_t part;    // the drawing order within the object (see gatherPart)
        friend bool operator<(const Source& x, const Source& y) {
            if (x.order != y.order) return x.order < y.order;
            return x.object != y.object ? x.object < y.object : x.part < y.part;
        }
        friend bool operator==(const Source&, const Source&) = default;
    };
    // What one entry draws: the item without its order and masks (a text's string is read
    // from its part when the item is written).
    struct Payload {
        Sprite sprite;
        DrawItem::Kind kind = DrawItem::Kind::Sprite;
        TextAlign align = TextAlign::Center;
        float fontSize = 0;
        Affine2 transform;
        Color color;
        const std::string* text = nullptr;
        friend bool operator==(const Payload&, const Payload&) = default;
    };

    // Refills `list` from the active list and its drawables (as the scene gave them, world
    // transforms up to date), keeping its storage. `onScreen`: `list` is the frame this
    // builder wrote last, brought up to date in place. True when the list now draws
    // something it did not.
    bool build(DrawList& list, bool onScreen, const Camera& camera, const std::vector<ActiveObject>& active,
               const std::vector<ActiveDrawable>& drawables, const Assets& assets, DrawOverlay overlay);

private:
    struct Writer;
    // This frame's entries and payloads, in gathering order, and its masks written into
    // `list`; true when the masks changed.
    bool gather(DrawList& list, const std::vector<ActiveObject>& active, const std::vector<ActiveDrawable>& drawables,
                const Assets& assets, const DrawOverlay& overlay);
    void writeWhole(DrawList& list, Writer& w);      // any list but the frame on screen
    void writeResorted(DrawList& list, Writer& w);   // the frame on screen, sorted again
    void writeChanged(DrawList& list, Writer& w);    // the frame on screen, same entries

    std::vector<Source> sources_;
    std::vector<Payload> payloads_;
    // The frame on screen as built: its entries, their drawing order, where each entry's
    // item stands in it, and what each drew.
    std::vector<Source> frameSources_, frameOrder_;
    std::vector<uint32_t> frameSlot_;
    std::vector<Payload> framePayloads_;
    bool frameBuilt_ = false;
};

}  // namespace eng
