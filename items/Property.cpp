#include "items/Property.h"

#include "platform/engine.h"

const eng::ComponentType& Property::Type() {
    static const eng::ComponentType t = eng::describe<Property>("Property")
        .about("The per-object record: home scale, position and sorting order taken at its first start, and the values puzzles keep per piece.")
        .field("val", &Property::val, "a puzzle piece's current number")
        .field("pro", &Property::pro, "a puzzle's mark on the piece")
        .field("pos", &Property::pos, "the piece's answer key or slot")
        .field("scale", &Property::scale, "the home local scale (taken at start)")
        .field("position", &Property::position, "the home local position (taken at start)")
        .field("sort_order", &Property::sort_order, "the home sorting order (taken at start)")
        .field("clip_mc", &Property::clip_mc, "the piece a slot holds")
        .field("id", &Property::id, "a role tag the puzzles read (\"hit_mc\", \"button\", \"b_num\")");
    return t;
}

void Property::onStart() {
    eng::GameObject self = gameObject();
    scale = self.localScale();
    position = self.localPosition();
    if (const eng::SpriteRenderer* s = self.sprite()) sort_order = s->sortingOrder;
}
