#include "puzzles/puzzle_util.h"

#include <cmath>

#include "items/Property.h"
#include "platform/engine.h"

namespace puzzle {

std::optional<std::vector<std::string>> comma_terminated(std::string_view text, std::string* problem) {
    auto fail = [problem](const char* why) -> std::optional<std::vector<std::string>> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    if (text.empty()) return fail("empty");
    if (text.back() != ',') return fail("each value must be followed by \",\", the last one too");
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t comma = text.find(',', start);
        if (comma == start) return fail("an empty value between commas");
        out.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

int round_half_even(float v) { return static_cast<int>(std::nearbyint(v)); }

eng::GameObject piece(eng::GameObject puzzle, int i) {
    const std::string name = "b" + std::to_string(i);
    for (int k = 0; k < puzzle.childCount(); ++k)
        if (eng::GameObject c = puzzle.child(k); c.name() == name) return c;
    return {};
}

const eng::StagedNode* staged_piece(const eng::StagedNode& puzzle, int i) {
    return puzzle.childNamed("b" + std::to_string(i));
}

Property* ensure_property(eng::GameObject o) {
    if (!o) return nullptr;
    if (Property* p = o.get<Property>()) return p;
    return o.add<Property>();
}

void ensure_collider(eng::GameObject o) {
    if (!o || o.collider()) return;
    eng::BoxCollider2D* box = o.addCollider();
    const eng::SpriteRenderer* s = o.sprite();
    eng::Engine* e = o.engine();
    if (!s || !e) return;
    if (const eng::SpriteInfo* info = e->assets().sprite(s->sprite)) {
        box->size = info->worldSize();
        box->offset = {(0.5f - info->pivot.x) * box->size.x, (0.5f - info->pivot.y) * box->size.y};
    }
}

}  // namespace puzzle
