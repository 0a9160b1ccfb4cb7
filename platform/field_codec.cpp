// Text forms of field values and the registry of component types.
#include <charconv>

#include "platform/field_table.h"

namespace eng {

// Shortest text that reads back as the same float: 0.5 -> "0.5", 2 -> "2".
std::string FieldCodec<float>::show(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string FieldCodec<Vec2>::show(Vec2 v) {
    return "(" + FieldCodec<float>::show(v.x) + ", " + FieldCodec<float>::show(v.y) + ")";
}

std::string FieldCodec<Vec3>::show(Vec3 v) {
    return "(" + FieldCodec<float>::show(v.x) + ", " + FieldCodec<float>::show(v.y) + ", " +
           FieldCodec<float>::show(v.z) + ")";
}

void ComponentRegistry::add(const ComponentType& type) {
    for (auto& t : types_)
        if (t->name == type.name) {
            t = &type;  // a later registration of the same name wins
            return;
        }
    types_.push_back(&type);
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    for (const auto* t : types_)
        if (t->name == name) return t;
    return nullptr;
}

}  // namespace eng
