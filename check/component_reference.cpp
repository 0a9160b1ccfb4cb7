#include "check/component_reference.h"

#include <algorithm>
#include <cctype>

#include "state/play_facts.h"

namespace check {

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A string default is shown quoted, so that an empty one is seen as such.
std::string shownDefault(const eng::FieldDesc& f, const eng::Component& made) {
    const std::string v = f.show(made);
    return f.typeName == "string" ? "\"" + v + "\"" : v;
}

// Inside a Markdown table cell: a bar would end the cell.
std::string cell(const std::string& s) {
    std::string out;
    for (const char c : s) {
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

std::string code(const std::string& s) { return "`" + s + "`"; }

void appendText(const TypeReference& t, std::string& out) {
    out += t.name + (t.about.empty() ? "" : ": " + t.about) + "\n";
    for (const auto& rule : t.naming) out += "  rule: " + rule + "\n";
    for (const auto& f : t.fields)
        out += "  field " + f.name + " (" + f.kind + ", default " + f.defaultValue + ")" +
               (f.about.empty() ? "" : ": " + f.about) + "\n";
    for (const auto& o : t.ops) out += "  op " + o.name + (o.about.empty() ? "" : ": " + o.about) + "\n";
    if (t.checkedAs.empty()) out += "  --check: nothing (it needs and gives no fact)\n";
    else out += "  --check" + (t.checkedAs != t.name ? " (as " + t.checkedAs + ")" : std::string()) + ": " + t.checkSummary + "\n";
}

void appendMarkdown(const TypeReference& t, std::string& out) {
    out += "## " + t.name + "\n\n";
    if (!t.about.empty()) out += t.about + "\n\n";
    for (const auto& rule : t.naming) out += "- **Rule:** " + rule + "\n";
    if (!t.naming.empty()) out += "\n";
    if (!t.fields.empty()) {
        out += "| field | kind | default | meaning |\n| --- | --- | --- | --- |\n";
        for (const auto& f : t.fields)
            out += "| " + code(f.name) + " | " + cell(f.kind) + " | " + cell(code(f.defaultValue)) + " | " + cell(f.about) + " |\n";
        out += "\n";
    }
    if (!t.ops.empty()) {
        out += "Operations:\n\n";
        for (const auto& o : t.ops) out += "- " + code(o.name) + (o.about.empty() ? "" : ": " + o.about) + "\n";
        out += "\n";
    }
    if (t.checkedAs.empty()) out += "`--check`: nothing (it needs and gives no fact).\n\n";
    else
        out += "`--check`" + (t.checkedAs != t.name ? " (as " + t.checkedAs + ")" : std::string()) + ": " +
               t.checkSummary + "\n\n";
}

}  // namespace

std::vector<TypeReference> componentReference(const eng::ComponentRegistry& registry) {
    std::vector<TypeReference> out;
    for (const eng::ComponentType* type : registry.all()) {
        TypeReference t{type->name, type->about, type->naming, {}, {}, {}, {}};
        const std::unique_ptr<eng::Component> made = type->create();
        for (const auto& f : type->fields) t.fields.push_back({f.name, f.kind, shownDefault(f, *made), f.about});
        for (const auto& o : type->ops) t.ops.push_back({o.name, o.about});
        if (const auto declared = facts::declaredAs(*made)) {
            t.checkedAs = declared->typeName;
            t.checkSummary = declared->summary;
        }
        out.push_back(std::move(t));
    }
    std::sort(out.begin(), out.end(), [](const TypeReference& a, const TypeReference& b) {
        return lower(a.name) < lower(b.name) || (lower(a.name) == lower(b.name) && a.name < b.name);
    });
    return out;
}

std::string formatReference(const std::vector<TypeReference>& types, ReferenceFormat format) {
    std::string out;
    if (format == ReferenceFormat::Text) {
        for (const auto& t : types) appendText(t, out);
        return out;
    }
    out += "# Components\n\n";
    out += "<!-- Generated from the component tables; do not edit. Regenerate with:\n     " +
           std::string(kRegenerateCommand) + " -->\n\n";
    out += "Every component type a scene can name, with its fields (their kind, the default a component has "
           "when the scene does not set the field, and their meaning), the operations that delayed calls and "
           "buttons reach by name, the rules its object's name follows (checked when the scene loads), and what "
           "`escape-room --check` takes from it. Field values are written as in `scene-format.md`; an object "
           "or component field holds an object path, a sprite or sound field a file name.\n\n";
    out += "Types:";
    for (size_t i = 0; i < types.size(); ++i) out += std::string(i ? "," : "") + " [" + types[i].name + "](#" + lower(types[i].name) + ")";
    out += ".\n\n";
    for (const auto& t : types) appendMarkdown(t, out);
    out.pop_back();  // one newline at the end
    return out;
}

}  // namespace check
