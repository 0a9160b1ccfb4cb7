// What a component of the game needs and what it gives in play, as abstract facts (a room
// shown, a view open, an item held, a flag set, a door open, a puzzle solved, the end
// reached), for `escape-room --check`, which computes from a fresh start what a player can
// reach as a fixed point over them.
//
// Each component type declares its facts once, beside its field table, and registers the
// declaration with its type:
//
//   const facts::Declared<Door_script> kDoorFacts("Door_script", "opened, shows its object", [](const Door_script& d, facts::Declaration& f) {
//       f.owns(facts::door(n));
//       f.when("opened").gives(facts::door(n)).gives(facts::shown(d.gameObject().find("object")));
//   });
//
// A rule holds once its object can be reached (the object and each of its ancestors active
// from the start or shown by a fact; a room or view object shown by its fact) and each of
// its `needs` holds; then each of its `gives` holds. Hiding is not a fact: what was once
// reachable stays so, the way the game's road is written (a hidden look is replaced by a
// shown one). A declaration also names what it owns (numbers that must not be used twice),
// what it refers to (rooms, views and items that must exist) and what its object must hold.
// A declaration for a base class applies to every derived class (the puzzles share one).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

class Global;

namespace facts {

enum class Kind { Room, View, Inner, Item, Seen, Solved, Door, Hit, Shown, End };

struct Fact {
    Kind kind = Kind::End;
    int number = 0;           // every kind but Shown and End
    eng::GameObject object;   // Shown: the object
};

inline Fact room(int n) { return {Kind::Room, n, {}}; }
inline Fact view(int n) { return {Kind::View, n, {}}; }
inline Fact inner(int k) { return {Kind::Inner, k, {}}; }
inline Fact item(int n) { return {Kind::Item, n, {}}; }
inline Fact seen(int n) { return {Kind::Seen, n, {}}; }
inline Fact solved(int n) { return {Kind::Solved, n, {}}; }
inline Fact door(int n) { return {Kind::Door, n, {}}; }
inline Fact hit(int n) { return {Kind::Hit, n, {}}; }
inline Fact shown(eng::GameObject o) { return {Kind::Shown, 0, o}; }
inline Fact end() { return {Kind::End, 0, {}}; }

// "room 3", "item 6", "shown Canvas/Bg1/obj2", "the end".
std::string describe(const Fact& f);
bool operator==(const Fact& a, const Fact& b);

struct Rule {
    std::string what;  // what happens: "pressed", "solved", "takes item 6"
    std::vector<Fact> needs, gives;

    Rule& need(Fact f) { needs.push_back(std::move(f)); return *this; }
    Rule& give(Fact f) {
        if (f.kind != Kind::Shown || f.object) gives.push_back(std::move(f));  // a missing look shows nothing
        return *this;
    }
    Rule& giveAll(const std::vector<eng::GameObject>& shownObjects) {
        for (const auto& o : shownObjects) give(shown(o));
        return *this;
    }
    Rule& giveSeenList(std::string_view commaList);  // "3,7": seen 3 and seen 7
};

class Declaration {
public:
    Declaration(const eng::Component& component, const Global* global) : component_(component), global_(global) {}

    Rule& when(std::string what) { return rules_.emplace_back(Rule{std::move(what), {}, {}}); }
    // A number this object holds (two owners of one are a problem).
    void owns(Fact f) { owned_.push_back(std::move(f)); }
    // A room, view or item that must exist (a room or view object, a collectable).
    void refers(Fact f, std::string why) { refers_.push_back({std::move(f), std::move(why)}); }
    // An object the component needs (none: a problem saying `what`).
    void require(eng::GameObject o, std::string what) {
        if (!o) problems_.push_back(std::move(what));
    }
    void problem(std::string message) { problems_.push_back(std::move(message)); }
    // A way between places (an arrow, a link, the start): what the end does not need of it
    // is not worth a word.
    void passage() { passage_ = true; }
    bool isPassage() const { return passage_; }

    const eng::Component& component() const { return component_; }
    const Global* global() const { return global_; }  // the scene's Global, if any
    // The zoom view (its number) that holds the component's object, if any.
    std::optional<int> viewOf() const;

    struct Reference {
        Fact fact;
        std::string why;
    };
    const std::vector<Rule>& rules() const { return rules_; }
    const std::vector<Fact>& owned() const { return owned_; }
    const std::vector<Reference>& references() const { return refers_; }
    const std::vector<std::string>& problems() const { return problems_; }

private:
    const eng::Component& component_;
    const Global* global_;
    std::vector<Rule> rules_;
    std::vector<Fact> owned_;
    std::vector<Reference> refers_;
    std::vector<std::string> problems_;
    bool passage_ = false;
};

using DeclareFn = std::function<void(const eng::Component&, Declaration&)>;

// The declaration that applies to `c` (its own type's, else a base class's), or null.
const DeclareFn* declarationFor(const eng::Component& c);
// The names of the component types with a declaration (for references of the components).
std::vector<std::string> declaredTypes();

// What `--check` knows of a component: the declaration that applies to it (its own type's
// or a base class's, by the name it was declared under) and that declaration's one line.
struct DeclaredAs {
    std::string typeName;
    std::string summary;
};
std::optional<DeclaredAs> declaredAs(const eng::Component& c);

// Registers a declaration for T and every class derived from it; `typeName` as the field
// table names the type ("PuzzleBase" for the shared one), `summary` what it needs and gives
// in one line (the components reference prints it).
void declare(std::string typeName, std::string summary, std::function<bool(const eng::Component&)> applies, DeclareFn fn);

// A program without `--check` (ESCAPE_NO_REFERENCE, see platform/field_table.h: the web
// module) registers nothing, so no declaration, its text or the fact machinery reaches it.
#ifdef ESCAPE_NO_REFERENCE
template <class T>
struct Declared {
    template <class Name, class Summary>
    constexpr Declared(const Name&, const Summary&, void (*)(const T&, Declaration&)) {}
};
#else
template <class T>
struct Declared {
    Declared(std::string typeName, std::string summary, void (*fn)(const T&, Declaration&)) {
        declare(std::move(typeName), std::move(summary),
                [](const eng::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
                [fn](const eng::Component& c, Declaration& d) { fn(static_cast<const T&>(c), d); });
    }
};
#endif

// Where the game keeps its rooms and views (Global's canvas and zoom container): the object
// of room n ("Bg" + n), of zoom view n ("zoom" + n) and of inner view k ("inner" + k).
eng::GameObject roomObject(const Global& g, int n);
eng::GameObject viewObject(const Global& g, int n);
eng::GameObject innerObject(const Global& g, int k);

}  // namespace facts
