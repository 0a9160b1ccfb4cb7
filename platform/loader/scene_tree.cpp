#include "platform/loader/scene_tree.h"

#include "platform/field_table.h"
#include "platform/loader/object_ref.h"

namespace eng {

namespace {

void appendSubtree(GameObject o, const std::string& path, std::string& out) {
    out += formatTreeLine(o, path) + "\n";
    for (int i = 0; i < o.childCount(); ++i) {
        const GameObject c = o.child(i);
        appendSubtree(c, childPath(path, c.name()), out);
    }
}

}  // namespace

std::string formatTreeLine(GameObject o, const std::string& path) {
    std::string line = path;
    if (!o.activeSelf()) line += " [inactive]";
#define ENG_PART_WORD(name, Type, Name, drawn) \
    if (o.name()) line += " " #name;
    ENG_BUILTIN_PARTS(ENG_PART_WORD)
#undef ENG_PART_WORD
    // The keys of the object's texts, so that an author finds what a table must hold.
    if (const Text* t = o.text(); t && !t->key.empty()) line += "(" + t->key + ")";
    if (const auto* list = o.components())
        for (const auto& c : *list) {
            line += " " + c->type().name;
            std::string keys;
            for (const FieldDesc& f : c->type().fields)
                if (f.kind == "text" || f.kind == "list of text")
                    if (const std::string shown = f.show(*c); !shown.empty() && shown != "[]")
                        keys += (keys.empty() ? "" : " ") + f.name + "=" + shown;
            if (!keys.empty()) line += "(" + keys + ")";
        }
    return line;
}

std::string formatTree(const Scene& scene) {
    std::string out;
    appendSubtree(scene.root(), std::string(kRootRef), out);
    for (const GameObject t : scene.templates()) appendSubtree(t, std::string(kTemplatesRef) + t.name(), out);
    return out;
}

}  // namespace eng
