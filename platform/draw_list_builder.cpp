// The draw list builder: gathering the drawn parts into entries, then writing the items in
// drawing order (see draw_list_builder.h).
#include "platform/draw_list_builder.h"

#include <algorithm>
#include <cmath>

#include "platform/phone_screen.h"

namespace eng {

namespace {

// Maps the unit square onto a picture of `info` drawn at its pivot.
Affine2 spriteBox(const SpriteInfo& info) {
    const Vec2 s = info.worldSize();
    return {s.x, 0, 0, s.y, -info.pivot.x * s.x, -info.pivot.y * s.y};
}

// Maps the unit square onto a box of `size` centred on the object.
Affine2 centredBox(Vec2 size) { return {size.x, 0, 0, size.y, -size.x / 2, -size.y / 2}; }

// The drawing order of an object's items of equal sorting order.
constexpr uint32_t kSprite = 0, kImage = 1, kText = 2, kParticle = 3;

// Writes `value` into `field` when it differs, noting that the list changed.
template <class T, class V>
void put(T& field, const V& value, bool& changed) {
    if (!(field == value)) {
        field = value;
        changed = true;
    }
}

// What the gathering hooks of one object's parts add to.
struct Gather {
    std::vector<DrawListBuilder::Source>& sources;
    std::vector<DrawListBuilder::Payload>& payloads;
    DrawList& list;
    const Assets& assets;
    const DrawOverlay& overlay;
    size_t masks = 0;
    bool masksChanged = false;
    uint32_t object = 0;  // index into the drawables
    Affine2 world;        // the object's

    // Inline: every drawn part of every object adds its entry each frame.
    [[gnu::always_inline]] DrawListBuilder::Payload& add(int order, uint32_t part) {
        sources.push_back({order, static_cast<uint32_t>(sources.size()), object, part});
        return payloads.emplace_back();
    }
    // Masks are written in place as they come, noting whether they differ.
    void addMask(const DrawMask& m) {
        if (masks < list.masks.size()) {
            put(list.masks[masks], m, masksChanged);
        } else {
            list.masks.push_back(m);
            masksChanged = true;
        }
        ++masks;
    }
    void zoomed(int order, DrawListBuilder::Payload& p) const {
        if (!overlay.zooms(order)) return;
        p.transform = *overlay.zoom * p.transform;
        if (p.kind == DrawItem::Kind::Text) p.fontSize *= overlay.zoom->a;
    }
};

// The gathering hooks, one per drawn part (ENG_BUILTIN_PARTS).

void gatherPart(const SpriteRenderer& s, Gather& g) {
    if (!s.enabled) return;
    const SpriteInfo* info = g.assets.sprite(s.sprite);
    if (!info) return;
    DrawListBuilder::Payload& p = g.add(s.sortingOrder, kSprite);
    p.sprite = s.sprite;
    p.transform = g.world * spriteBox(*info);
    p.color = s.color;
    g.zoomed(s.sortingOrder, p);
}

void gatherPart(const SpriteMask& m, Gather& g) {
    if (!m.enabled) return;
    const SpriteInfo* info = g.assets.sprite(m.sprite);
    if (!info) return;
    DrawMask d{m.sprite, g.world * spriteBox(*info), m.backSortingOrder, m.frontSortingOrder};
    if (g.overlay.zooms(d.frontSortingOrder)) d.transform = *g.overlay.zoom * d.transform;
    g.addMask(d);
}

void gatherPart(const Text& t, Gather& g) {
    if (!t.enabled) return;
    DrawListBuilder::Payload& p = g.add(t.sortingOrder, kText);
    p.kind = DrawItem::Kind::Text;
    p.transform = g.world * centredBox(t.size);
    p.color = t.color;
    p.fontSize = flooredFontSize(t.fontSize * std::hypot(g.world.c, g.world.d), g.overlay.minimumFontSize);
    p.align = t.align;
    p.text = &t.text;
    g.zoomed(t.sortingOrder, p);
}

void gatherPart(const Image& im, Gather& g) {
    if (!im.enabled) return;
    DrawListBuilder::Payload& p = g.add(im.sortingOrder, kImage);
    p.sprite = im.sprite;
    p.transform = g.world * centredBox(im.size);
    p.color = im.color;
    g.zoomed(im.sortingOrder, p);
}

// Particles are in world space: the object's transform does not move them.
void gatherPart(const ParticleSystem& ps, Gather& g) {
    for (uint32_t n = 0; n < ps.particles.size(); ++n) {
        const Particle& q = ps.particles[n];
        DrawListBuilder::Payload& p = g.add(ps.sortingOrder, kParticle + n);
        p.sprite = ps.sprite;
        p.transform = {ps.size, 0, 0, ps.size, q.position.x - ps.size / 2, q.position.y - ps.size / 2};
        p.color = ps.color;
        p.color.a *= q.lifetime > 0 ? std::max(0.0f, 1 - q.age / q.lifetime) : 0;  // fades out
        g.zoomed(ps.sortingOrder, p);
    }
}

}  // namespace

// One item, written field by field where it differs from what the list holds, so that the
// list tells whether this frame draws anything new, and the items' storage (texts and mask
// lists) is reused from frame to frame.
struct DrawListBuilder::Writer {
    const std::vector<DrawMask>& masks;
    bool changed = false;

    void write(DrawItem& item, const Source& src, const Payload& p) {
        put(item.kind, p.kind, changed);
        put(item.sprite, p.sprite, changed);
        put(item.transform, p.transform, changed);
        put(item.color, p.color, changed);
        put(item.sortingOrder, src.order, changed);
        put(item.fontSize, p.fontSize, changed);
        put(item.align, p.align, changed);
        if (p.text) {
            put(item.text, *p.text, changed);
        } else if (!item.text.empty()) {
            item.text.clear();
            changed = true;
        }
        // The masks that clip the item, checked against those it had before building anew.
        auto clips = [&](size_t m) { return src.order > masks[m].backSortingOrder && src.order <= masks[m].frontSortingOrder; };
        size_t held = 0;
        bool same = true;
        for (size_t m = 0; m < masks.size() && same; ++m)
            if (clips(m)) same = held < item.masks.size() && item.masks[held++] == static_cast<int>(m);
        if (!same || held != item.masks.size()) {
            item.masks.clear();
            for (size_t m = 0; m < masks.size(); ++m)
                if (clips(m)) item.masks.push_back(static_cast<int>(m));
            changed = true;
        }
    }
};

bool DrawListBuilder::build(DrawList& list, bool onScreen, const Camera& camera, const std::vector<ActiveObject>& active,
                            const std::vector<ActiveDrawable>& drawables, const Assets& assets, DrawOverlay overlay) {
    bool changed = false;
    put(list.camera, camera, changed);
    const bool masksChanged = gather(list, active, drawables, assets, overlay);
    changed |= masksChanged;

    Writer w{list.masks};
    if (!onScreen)
        writeWhole(list, w);
    else if (!frameBuilt_ || masksChanged || sources_ != frameSources_)
        writeResorted(list, w);
    else
        writeChanged(list, w);
    changed |= w.changed;

    if (list.previous != overlay.previous) {
        list.previous = std::move(overlay.previous);
        changed = true;
    }
    put(list.previousAlpha, overlay.previousAlpha, changed);
    return changed;
}

bool DrawListBuilder::gather(DrawList& list, const std::vector<ActiveObject>& active,
                             const std::vector<ActiveDrawable>& drawables, const Assets& assets,
                             const DrawOverlay& overlay) {
    sources_.clear();
    payloads_.clear();
    Gather g{sources_, payloads_, list, assets, overlay};
    for (uint32_t i = 0; i < drawables.size(); ++i) {
        const ActiveDrawable& dr = drawables[i];
        g.object = i;
        g.world = active[dr.index].world;
#define ENG_PART_GATHER(name, Type, Name, drawn) ENG_PART_IF_##drawn(if (dr.name) gatherPart(*dr.name, g);)
        ENG_BUILTIN_PARTS(ENG_PART_GATHER)
#undef ENG_PART_GATHER
    }
    if (list.masks.size() != g.masks) {
        list.masks.resize(g.masks);
        g.masksChanged = true;
    }
    return g.masksChanged;
}

void DrawListBuilder::writeWhole(DrawList& list, Writer& w) {
    std::vector<Source> sorted = sources_;
    std::sort(sorted.begin(), sorted.end());
    if (list.items.size() != sorted.size()) {
        list.items.resize(sorted.size());
        w.changed = true;
    }
    for (size_t k = 0; k < sorted.size(); ++k) w.write(list.items[k], sorted[k], payloads_[sorted[k].seq]);
}

// Something came, went or changed its order (or the masks did): every item written.
void DrawListBuilder::writeResorted(DrawList& list, Writer& w) {
    frameSources_ = sources_;
    frameOrder_ = sources_;
    std::sort(frameOrder_.begin(), frameOrder_.end());
    frameSlot_.resize(sources_.size());
    if (list.items.size() != sources_.size()) {
        list.items.resize(sources_.size());
        w.changed = true;
    }
    for (size_t k = 0; k < frameOrder_.size(); ++k) {
        const Source& src = frameOrder_[k];
        frameSlot_[src.seq] = static_cast<uint32_t>(k);
        w.write(list.items[k], src, payloads_[src.seq]);
    }
    framePayloads_.swap(payloads_);
    frameBuilt_ = true;
}

// The same entries in the same order: only the items whose entry draws something else are
// written (a text always, for its string is not kept).
//
// An item without text holds what its entry drew last (its order and masks are those of
// the same entry under the same masks, and the same entry is no text then either), so a
// payload that differs from that is stored as it is, without comparing the item field by
// field again.
void DrawListBuilder::writeChanged(DrawList& list, Writer& w) {
    for (size_t seq = 0; seq < sources_.size(); ++seq) {
        const Payload& p = payloads_[seq];
        if (p.text) {
            w.write(list.items[frameSlot_[seq]], sources_[seq], p);
        } else if (const Payload& was = framePayloads_[seq]; !(p == was)) {
            DrawItem& item = list.items[frameSlot_[seq]];
            item.kind = p.kind;
            item.sprite = p.sprite;
            item.transform = p.transform;
            item.color = p.color;
            item.fontSize = p.fontSize;
            item.align = p.align;
            w.changed = true;
        }
    }
    framePayloads_.swap(payloads_);
}

}  // namespace eng
