// The frame's drawing: visible sprites, images, texts and particles in drawing order.
#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace eng {

namespace {

// Maps the unit square onto a picture of `info` drawn at its pivot.
Affine2 spriteBox(const SpriteInfo& info) {
    const Vec2 s = info.worldSize();
    return {s.x, 0, 0, s.y, -info.pivot.x * s.x, -info.pivot.y * s.y};
}

// Maps the unit square onto a box of `size` centred on the object.
Affine2 centredBox(Vec2 size) { return {size.x, 0, 0, size.y, -size.x / 2, -size.y / 2}; }

}  // namespace

DrawList Engine::buildDrawList() {
    DrawList list;
    list.camera = camera_;
    std::vector<ActiveObject> active;
    scene_->collectActive(active);

    for (const ActiveObject& a : active) {
        const ObjectData& d = *a.data;
        if (d.mask && d.mask->enabled) {
            if (const SpriteInfo* info = assets_.sprite(d.mask->sprite))
                list.masks.push_back({d.mask->sprite, a.world * spriteBox(*info), d.mask->backSortingOrder,
                                      d.mask->frontSortingOrder});
        }
        if (d.sprite && d.sprite->enabled) {
            if (const SpriteInfo* info = assets_.sprite(d.sprite->sprite)) {
                DrawItem item;
                item.sprite = d.sprite->sprite;
                item.transform = a.world * spriteBox(*info);
                item.color = d.sprite->color;
                item.sortingOrder = d.sprite->sortingOrder;
                list.items.push_back(std::move(item));
            }
        }
        if (d.image && d.image->enabled) {
            DrawItem item;
            item.sprite = d.image->sprite;
            item.transform = a.world * centredBox(d.image->size);
            item.color = d.image->color;
            item.sortingOrder = d.image->sortingOrder;
            list.items.push_back(std::move(item));
        }
        if (d.text && d.text->enabled) {
            DrawItem item;
            item.kind = DrawItem::Kind::Text;
            item.transform = a.world * centredBox(d.text->size);
            item.color = d.text->color;
            item.sortingOrder = d.text->sortingOrder;
            item.text = d.text->text;
            item.fontSize = d.text->fontSize * std::hypot(a.world.c, a.world.d);
            item.align = d.text->align;
            list.items.push_back(std::move(item));
        }
        if (d.particles) {
            const ParticleSystem& ps = *d.particles;
            for (const Particle& p : ps.particles) {
                DrawItem item;
                item.sprite = ps.sprite;
                item.transform = {ps.size, 0, 0, ps.size, p.position.x - ps.size / 2, p.position.y - ps.size / 2};
                item.color = ps.color;
                item.color.a *= p.lifetime > 0 ? std::max(0.0f, 1 - p.age / p.lifetime) : 0;  // fades out
                item.sortingOrder = ps.sortingOrder;
                list.items.push_back(std::move(item));
            }
        }
    }

    std::stable_sort(list.items.begin(), list.items.end(),
                     [](const DrawItem& x, const DrawItem& y) { return x.sortingOrder < y.sortingOrder; });
    if (!list.masks.empty())
        for (DrawItem& item : list.items)
            for (size_t m = 0; m < list.masks.size(); ++m)
                if (item.sortingOrder > list.masks[m].backSortingOrder &&
                    item.sortingOrder <= list.masks[m].frontSortingOrder)
                    item.masks.push_back(static_cast<int>(m));
    return list;
}

}  // namespace eng
