// The one table per component class of its editor-set fields and its schedulable
// operations. The scene loader sets fields by name through it, `--tree` and the scenario
// runner show them, instantiate remaps object references through it, and delayed calls
// find operations in it. A table may also carry a scene check, which the loader runs
// once the component's object and its children are read (see `check` below).
//
//   const eng::ComponentType& Bgmove::Type() {
//       static const eng::ComponentType t = eng::describe<Bgmove>("Bgmove")
//           .field("speed", &Bgmove::speed)
//           .op("clk_enab_fun", &Bgmove::clk_enab_fun);
//       return t;
//   }
//
// A table may also carry a check of values that the field kinds alone cannot judge (a
// number in the object's name, a flag number in range); the loader runs it on every
// component it reads and reports its problems with the object path, like type errors.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/staged_node.h"
#include "platform/table_fn.h"
#include "platform/texts.h"

namespace eng {

// A line for the components reference alone (what a type, field or operation is for, the
// rules its object's name follows). A program built with ESCAPE_NO_REFERENCE (the web
// module, which has no components reference, `--check`, `--tree` or scenario runner) keeps
// none of it, the literals never reach the program, and its fields have no kind and no
// `show`, which only those read.
#ifdef ESCAPE_NO_REFERENCE
struct ReferenceText {
    constexpr ReferenceText() = default;
    template <class S>
    constexpr ReferenceText(const S&) {}  // NOLINT: read as the text it stands for
    std::string take() { return {}; }
};
#else
struct ReferenceText {
    ReferenceText() = default;
    ReferenceText(std::string s) : text(std::move(s)) {}  // NOLINT: read as the text it stands for
    ReferenceText(const char* s) : text(s) {}              // NOLINT
    std::string take() { return std::move(text); }
    std::string text;
};
#endif

// What a field codec reads from; the scene loader implements it over its JSON value.
// Each read reports a type error itself (with file, object path and field) and returns false.
class FieldReader;

// Where a read object reference goes once the tree is read, one list entry's reader, and
// one record member's reader (small lambdas of the codecs below; see table_fn.h).
using ObjectSetter = TableFn<void(GameObject)>;
using ListElementReader = TableFn<bool(FieldReader&, size_t index)>;
using MemberReader = TableFn<bool(FieldReader&)>;

class FieldReader {
public:
    virtual ~FieldReader() = default;
    virtual bool readBool(bool& out) = 0;
    virtual bool readInt(int& out) = 0;
    virtual bool readFloat(float& out) = 0;
    virtual bool readString(std::string& out) = 0;
    // A player text, named by its key ("" for none); the scene loader refuses a key that no
    // table has. Other readers (downloaded records) take the string as it is.
    virtual bool readText(std::string& key) { return readString(key); }
    virtual bool readVec2(Vec2& out) = 0;
    virtual bool readVec3(Vec3& out) = 0;
    // An enumeration: one of `names` (its value is the index) or a whole number below names.size().
    virtual bool readEnum(int& out, std::span<const std::string_view> names) = 0;
    virtual bool readSprite(Sprite& out) = 0;
    virtual bool readSound(Sound& out) = 0;
    // An object path, resolved after the whole tree is read; `set` gets the object
    // (a missing object is reported by the loader and the scene does not start).
    virtual bool readObject(ObjectSetter set) = 0;
    // The same for a component reference: the object must carry a component whose type
    // provides `wanted` (see ComponentType::provides), else the loader reports it.
    virtual bool readComponentRef(ObjectSetter set, ClassId wanted) {
        (void)wanted;
        return readObject(std::move(set));
    }
    // A list: calls `element` once per entry with the reader positioned on it.
    virtual bool readList(const ListElementReader& element, size_t& count) = 0;
    // A record (a JSON object) with named members: calls the matching entry of `members`
    // for each key present; keys not listed are reported as unknown fields. Members that
    // are absent keep their defaults.
    using MemberReaders = std::vector<std::pair<std::string, MemberReader>>;
    virtual bool readRecord(const MemberReaders& members) = 0;
    // A value that reads but is not one the field takes (a codec's own check): reports
    // `message` as the field's problem, like the type errors; always false.
    virtual bool reject(const std::string& message) { return false; }
};

// A plain record type used as a field value (for example an entry of a sound table)
// declares its members once:
//   template <> struct eng::RecordFields<Sound> {
//       static void describe(eng::RecordBuilder<Sound>& b) { b.member("name", &Sound::name); }
//   };
template <class R> struct RecordFields;
template <class R> class RecordBuilder;

using RemapFn = std::function<GameObject(GameObject)>;

// Per value type: how to read it, show it as text and remap object references in it.
template <class V, class = void>
struct FieldCodec;

template <> struct FieldCodec<bool> {
    static constexpr const char* name = "bool";
    static bool read(FieldReader& r, bool& v) { return r.readBool(v); }
    static std::string show(bool v) { return v ? "true" : "false"; }
};
template <> struct FieldCodec<int> {
    static constexpr const char* name = "int";
    static bool read(FieldReader& r, int& v) { return r.readInt(v); }
    static std::string show(int v) { return std::to_string(v); }
};
template <> struct FieldCodec<float> {
    static constexpr const char* name = "float";
    static bool read(FieldReader& r, float& v) { return r.readFloat(v); }
    static std::string show(float v);
};
template <> struct FieldCodec<std::string> {
    static constexpr const char* name = "string";
    static bool read(FieldReader& r, std::string& v) { return r.readString(v); }
    static std::string show(const std::string& v) { return v; }
};
// A player text by its key (platform/texts.h): the loader, --check, --tree and the components
// reference know such a field by its kind "text".
template <> struct FieldCodec<TextKey> {
    static constexpr const char* name = "text";
    static bool read(FieldReader& r, TextKey& v) { return r.readText(v.key); }
    static std::string show(const TextKey& v) { return v.key; }
};
template <> struct FieldCodec<Vec2> {
    static constexpr const char* name = "vec2";
    static bool read(FieldReader& r, Vec2& v) { return r.readVec2(v); }
    static std::string show(Vec2 v);
};
template <> struct FieldCodec<Vec3> {
    static constexpr const char* name = "vec3";
    static bool read(FieldReader& r, Vec3& v) { return r.readVec3(v); }
    static std::string show(Vec3 v);
};
// An enumeration field, read from its value's name or number and shown by name:
//   template <> struct eng::EnumNames<Door::Kind> {
//       static constexpr std::string_view names[] = {"None", "Slide", "Swing"};  // values 0, 1, 2
//   };
template <class E> struct EnumNames;
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>, std::void_t<decltype(EnumNames<E>::names)>>> {
    static constexpr const char* name = "enum";
    static bool read(FieldReader& r, E& v) {
        int n = 0;
        if (!r.readEnum(n, EnumNames<E>::names)) return false;
        v = static_cast<E>(n);
        return true;
    }
    static std::string show(E v) {
        const auto n = static_cast<size_t>(v);
        return n < std::size(EnumNames<E>::names) ? std::string(EnumNames<E>::names[n]) : std::to_string(n);
    }
};
template <> struct FieldCodec<Sprite> {
    static constexpr const char* name = "sprite";
    static bool read(FieldReader& r, Sprite& v) { return r.readSprite(v); }
    static std::string show(Sprite v) { return v.valid() ? "sprite#" + std::to_string(v.id) : "none"; }
};
template <> struct FieldCodec<Sound> {
    static constexpr const char* name = "sound";
    static bool read(FieldReader& r, Sound& v) { return r.readSound(v); }
    static std::string show(Sound v) { return v.valid() ? "sound#" + std::to_string(v.id) : "none"; }
};
template <> struct FieldCodec<GameObject> {
    static constexpr const char* name = "object";
    static bool read(FieldReader& r, GameObject& v) {
        return r.readObject([&v](GameObject o) { v = o; });
    }
    static std::string show(const GameObject& v) { return v.valid() ? v.path() : "none"; }
    static void remap(GameObject& v, const RemapFn& f) { v = f(v); }
};
// A component reference is read, shown and remapped by the object it names, so the referred
// type need not be complete where a table names the field.
template <class T> struct FieldCodec<ComponentRef<T>> {
    static constexpr const char* name = "component";
    static bool read(FieldReader& r, ComponentRef<T>& v) {
        return r.readComponentRef([&v](GameObject o) { v = ComponentRef<T>(o); }, classIdOf<T>());
    }
    static std::string show(const ComponentRef<T>& v) { return FieldCodec<GameObject>::show(v.gameObject()); }
    static void remap(ComponentRef<T>& v, const RemapFn& f) { v = ComponentRef<T>(f(v.gameObject())); }
};
template <class E> struct FieldCodec<std::vector<E>> {
    static constexpr const char* name = "list";
    static bool read(FieldReader& r, std::vector<E>& v) {
        // Size the vector first (a pass that reads nothing), so that deferred object
        // reads keep valid element addresses during the second pass.
        size_t n = 0;
        if (!r.readList([](FieldReader&, size_t) { return true; }, n)) return false;
        v.assign(n, E{});
        return r.readList([&v](FieldReader& er, size_t i) {
            return i < v.size() && FieldCodec<E>::read(er, v[i]);
        }, n);
    }
    static std::string show(const std::vector<E>& v) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + FieldCodec<E>::show(v[i]);
        return s + "]";
    }
    static void remap(std::vector<E>& v, const RemapFn& f) {
        if constexpr (requires(E& e) { FieldCodec<E>::remap(e, f); })
            for (auto& e : v) FieldCodec<E>::remap(e, f);
    }
};

template <class R>
class RecordBuilder {
public:
    RecordBuilder(R& record, FieldReader::MemberReaders& out) : record_(record), out_(out) {}
    template <class V>
    RecordBuilder& member(std::string name, V R::*m) {
        R& rec = record_;
        out_.emplace_back(std::move(name), [&rec, m](FieldReader& r) { return FieldCodec<V>::read(r, rec.*m); });
        return *this;
    }

private:
    R& record_;
    FieldReader::MemberReaders& out_;
};

template <class R>
struct FieldCodec<R, std::void_t<decltype(&RecordFields<R>::describe)>> {
    static constexpr const char* name = "record";
    static bool read(FieldReader& r, R& v) {
        FieldReader::MemberReaders members;
        RecordBuilder<R> b(v, members);
        RecordFields<R>::describe(b);
        return r.readRecord(members);
    }
    static std::string show(const R&) { return "{...}"; }
    // "record {width, height, active}": the member names, from the one description.
    static std::string kind() {
        R record{};
        FieldReader::MemberReaders members;
        RecordBuilder<R> b(record, members);
        RecordFields<R>::describe(b);
        std::string s = "record {";
        for (size_t i = 0; i < members.size(); ++i) s += (i ? ", " : "") + members[i].first;
        return s + "}";
    }
};

// A field's kind as the reference shows it: the codec's name, with the element of a list,
// the names of an enumeration and the members of a record.
template <class V>
std::string fieldKind() {
    if constexpr (requires { FieldCodec<V>::kind(); }) {
        return FieldCodec<V>::kind();
    } else if constexpr (requires(V v) { v.begin(); typename V::value_type; } && !std::is_same_v<V, std::string>) {
        return std::string("list of ") + fieldKind<typename V::value_type>();
    } else if constexpr (std::is_enum_v<V>) {
        std::string s = "enum ";
        for (size_t i = 0; i < std::size(EnumNames<V>::names); ++i) s += (i ? "|" : "") + std::string(EnumNames<V>::names[i]);
        return s;
    } else {
        return FieldCodec<V>::name;
    }
}

struct FieldDesc {
    std::string name;
    std::string typeName;
    std::string kind;   // as the components reference shows it: "list of object", "enum None|Slide|Swing" (empty without the reference)
    std::string about;  // one line of meaning, for the components reference
    TableFn<bool(Component&, FieldReader&)> read;
    TableFn<std::string(const Component&)> show;  // empty with ESCAPE_NO_REFERENCE
    TableFn<void(Component&, const RemapFn&)> remap;  // empty when the field holds no references
    // For a reference: component types that, anywhere on or below this component's object,
    // need it to name an object, each with what the object is to them. The loader reports
    // a reference left out (or null) while such a component is there.
    struct Need {
        std::string type, what;
    };
    std::vector<Need> neededBelow;
};

struct OpDesc {
    std::string name;
    TableFn<void(Component&)> call;
    std::string about = {};  // one line of meaning, for the components reference
};

// Reports one problem that a component's scene check found; `field` names the field it
// concerns ("answer") or is empty when the problem is the component's as a whole.
using CheckReport = std::function<void(const std::string& field, const std::string& message)>;
using CheckFn = TableFn<void(const Component&, const StagedNode&, const CheckReport&)>;

// A check of a component's values with the name of the object it sits on, for checks that
// need no more of the object (the numbers in names and fields that index the saved flags).
// TypeBuilder::check runs it as the type's scene check.
class ComponentCheck {
public:
    struct Problem {
        std::string field;  // "" when the problem is the object's (its name)
        std::string message;
    };
    explicit ComponentCheck(std::string objectName) : objectName_(std::move(objectName)) {}
    const std::string& objectName() const { return objectName_; }
    void problem(std::string field, std::string message) { problems_.push_back({std::move(field), std::move(message)}); }
    const std::vector<Problem>& problems() const { return problems_; }

private:
    std::string objectName_;
    std::vector<Problem> problems_;
};

class ComponentType {
public:
    std::string name;
    std::string about;                // what the component is for, one line
    std::vector<std::string> naming;  // the rules its object's name follows, one line each
    TableFn<std::unique_ptr<Component>()> create;
    TableFn<std::unique_ptr<Component>(const Component&)> clone;
    std::vector<FieldDesc> fields;
    std::vector<OpDesc> ops;
    // The classes that a component reference may name to find this type's components, each
    // with the name a message gives it: the class itself, and the interfaces and bases
    // declared with TypeBuilder::provides (a copied table keeps them).
    std::vector<std::pair<ClassId, std::string>> provides;
    // The classes a component of this type can be taken as (castComponent in component.h):
    // its own class, and the bases and interfaces declared with castsTo or provides, each
    // with its cast (a copied table keeps them).
    std::vector<std::pair<ClassId, void* (*)(Component&)>> casts;
    // The scene check: what the fields ask of the object and its children (pieces that must
    // exist, texts that must parse). The loader reports every problem with the object's
    // file and path and builds nothing; empty when the type has no check.
    CheckFn check;

    const FieldDesc* field(std::string_view n) const {
        for (const auto& f : fields) if (f.name == n) return &f;
        return nullptr;
    }
    const OpDesc* op(std::string_view n) const {
        for (const auto& o : ops) if (o.name == n) return &o;
        return nullptr;
    }
    // The name this type gives `id` when it provides it, else null.
    const std::string* provided(ClassId id) const {
        for (const auto& p : provides) if (p.first == id) return &p.second;
        return nullptr;
    }
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(std::string name) {
        type_.name = std::move(name);
        type_.provides.emplace_back(classIdOf<T>(), type_.name);
        castsTo<T>();
        type_.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        type_.clone = [](const Component& c) {
            return std::unique_ptr<Component>(std::make_unique<T>(static_cast<const T&>(c)));
        };
    }
    // `member` may be declared in a base class of T (a field that several types share).
    template <class V, class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& field(std::string name, V C::*declared, ReferenceText about = {}) {
        V T::*const member = declared;
        FieldDesc f;
        f.name = std::move(name);
        f.typeName = FieldCodec<V>::name;
#ifndef ESCAPE_NO_REFERENCE
        f.kind = fieldKind<V>();  // read by the components reference and --check alone
#endif
        f.about = about.take();
        f.read = [member](Component& c, FieldReader& r) { return FieldCodec<V>::read(r, static_cast<T&>(c).*member); };
#ifndef ESCAPE_NO_REFERENCE
        f.show = [member](const Component& c) { return FieldCodec<V>::show(static_cast<const T&>(c).*member); };
#endif
        if constexpr (requires(V& v, const RemapFn& fn) { FieldCodec<V>::remap(v, fn); })
            f.remap = [member](Component& c, const RemapFn& fn) { FieldCodec<V>::remap(static_cast<T&>(c).*member, fn); };
        type_.fields.push_back(std::move(f));
        return *this;
    }
    // A component reference to `Base` (an interface or base class of T) finds T's components.
    template <class Base>
        requires std::is_base_of_v<Base, T>
    TypeBuilder& provides(std::string name) {
        type_.provides.emplace_back(classIdOf<Base>(), std::move(name));
        return castsTo<Base>();
    }
    // T's components can be taken as each of `Bases` (its bases and interfaces that the game
    // asks an object for: get<Base>(), a ComponentRef<Base>).
    template <class... Bases>
        requires(std::is_base_of_v<Bases, T> && ...)
    TypeBuilder& castsTo() {
        (type_.casts.emplace_back(classIdOf<Bases>(),
                                  [](Component& c) -> void* { return static_cast<Bases*>(static_cast<T*>(&c)); }),
         ...);
        return *this;
    }
    // `fn` may be declared in a base class of T; a virtual one calls the object's override.
    template <class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& op(std::string name, void (C::*fn)(), ReferenceText about = {}) {
        type_.ops.push_back({std::move(name), [fn](Component& c) { (static_cast<T&>(c).*fn)(); }, about.take()});
        return *this;
    }
    // What the component is for, one line.
    TypeBuilder& about(ReferenceText text) {
        type_.about = text.take();
        return *this;
    }
    // A rule that its object's name follows (the check that holds it is `check`), one line.
    TypeBuilder& naming(ReferenceText rule) {
#ifndef ESCAPE_NO_REFERENCE
        type_.naming.push_back(rule.take());
#endif
        return *this;
    }
    // A check of the component's values with its object's name (see ComponentCheck).
    TypeBuilder& check(void (*fn)(const T&, ComponentCheck&)) {
        type_.check = [fn](const Component& c, const StagedNode& node, const CheckReport& report) {
            ComponentCheck out(node.nodeName());
            fn(static_cast<const T&>(c), out);
            for (const auto& p : out.problems()) report(p.field, p.message);
        };
        return *this;
    }
    // The scene check; `fn` may be declared in a base class of T (a virtual one calls the
    // object's override). It runs once the object and all its children have been read.
    template <class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& check(void (C::*fn)(const StagedNode&, const CheckReport&) const) {
        type_.check = [fn](const Component& c, const StagedNode& node, const CheckReport& report) {
            (static_cast<const T&>(c).*fn)(node, report);
        };
        return *this;
    }
    operator ComponentType() const { return type_; }  // NOLINT: the builder reads as the type

private:
    ComponentType type_;
};

template <class T>
TypeBuilder<T> describe(std::string name) { return TypeBuilder<T>(std::move(name)); }

// Component types by name, for the scene loader. The game registers its types at start-up.
class ComponentRegistry {
public:
    void add(const ComponentType& type);
    const ComponentType* find(std::string_view name) const;
    const std::vector<const ComponentType*>& all() const { return types_; }

private:
    std::vector<const ComponentType*> types_;
};

}  // namespace eng
