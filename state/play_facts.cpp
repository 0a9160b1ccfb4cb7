/*
 * Keeps the registry of fact declarations, finds the one that applies to a component, and holds
 * helpers that describe facts and locate room and view objects. declare appends entries while the
 * program starts; declarationFor and declaredAs both search through entryFor, so they agree on
 * which entry applies.
 */
#include "state/play_facts.h"

#include "platform/field_table.h"
#include "state/Global.h"
#include "state/scene_util.h"
#include "state/whole_number.h"

namespace facts {

namespace {

struct Entry {
    std::string typeName;
    std::string summary;
    std::function<bool(const eng::Component&)> applies;
    DeclareFn fn;
};

// Filled while the program starts (each declaration registers itself beside its type).
std::vector<Entry>& entries() {
    // Being local, the list is built on the first call, so declarations in other files can
    // register in whatever order their static initialisers run.
    static std::vector<Entry> list;
    return list;
}

}  // namespace

std::string describe(const Fact& f) {
    const std::string n = std::to_string(f.number);
    switch (f.kind) {
        case Kind::Room: return "room " + n;
        case Kind::View: return "view " + n;
        case Kind::Inner: return "inner view " + n;
        case Kind::Item: return "item " + n;
        case Kind::Seen: return "seen flag " + n;
        case Kind::Solved: return "the puzzle of view " + n + " solved";
        case Kind::Door: return "door " + n;
        case Kind::Hit: return "hit " + n;
        case Kind::Shown: return f.object ? f.object.path() + " shown" : "a missing object shown";
        case Kind::End: return "the end";
    }
    return "?";
}

bool operator==(const Fact& a, const Fact& b) {
    return a.kind == b.kind && a.number == b.number && a.object == b.object;
}

// Pieces that are not numbers, or are not above 0, are skipped without a report: "3,0,7" gives
// seen 3 and seen 7.
Rule& Rule::giveSeenList(std::string_view commaList) {
    for (const std::string& piece : game::splitCommas(commaList))
        if (const auto n = game::readWholeNumber(piece, game::kTypedNumber); n && *n > 0) give(seen(*n));
    return *this;
}

// Climbs from the component's object to the one directly under the zoom container; there "zoom12"
// gives 12. A "zoom" name deeper in the tree does not count.
std::optional<int> Declaration::viewOf() const {
    if (!global_) return std::nullopt;
    for (eng::GameObject o = component_.gameObject(); o; o = o.parent())
        if (o.parent() == global_->zoom_container && o.name().starts_with("zoom"))
            if (const auto n = game::readWholeNumber(std::string_view(o.name()).substr(4), game::kSignedNumber)) return n;
    return std::nullopt;
}

namespace {

// The exact type name gets a full pass first, so a type's own entry wins over a base class's
// whatever the order of registration. Among base classes that apply, the first registered wins.
const Entry* entryFor(const eng::Component& c) {
    for (const Entry& e : entries())
        if (e.typeName == c.type().name) return &e;
    for (const Entry& e : entries())
        if (e.applies(c)) return &e;
    return nullptr;
}

}  // namespace

// The pointer leads into the registry's vector, so a later declare may invalidate it.
const DeclareFn* declarationFor(const eng::Component& c) {
    const Entry* e = entryFor(c);
    return e ? &e->fn : nullptr;
}

std::optional<DeclaredAs> declaredAs(const eng::Component& c) {
    const Entry* e = entryFor(c);
    if (!e) return std::nullopt;
    return DeclaredAs{e->typeName, e->summary};
}

std::vector<std::string> declaredTypes() {
    std::vector<std::string> out;
    for (const Entry& e : entries()) out.push_back(e.typeName);
    return out;
}

void declare(std::string typeName, std::string summary, std::function<bool(const eng::Component&)> applies, DeclareFn fn) {
    entries().push_back({std::move(typeName), std::move(summary), std::move(applies), std::move(fn)});
}

eng::GameObject roomObject(const Global& g, int n) { return g.canvas("Bg" + std::to_string(n)); }
eng::GameObject viewObject(const Global& g, int n) { return g.zoom_container.find("zoom" + std::to_string(n)); }
eng::GameObject innerObject(const Global& g, int k) { return g.zoom_container.find("inner" + std::to_string(k)); }

}  // namespace facts
