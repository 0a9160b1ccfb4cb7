#include "state/savefile/nrbf_reader.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

#include "state/savefile/nrbf_format.h"

namespace save {

namespace {

using namespace nrbf;
using namespace std::string_literals;

struct Failure {
    ReadError error;
};

[[noreturn]] void fail(size_t offset, std::string message) { throw Failure{{offset, std::move(message)}}; }

std::string quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// Bounds-checked little-endian reads; every read names what it reads for the error text.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> b) : b_(b) {}

    size_t pos() const { return pos_; }
    size_t left() const { return b_.size() - pos_; }
    bool atEnd() const { return pos_ == b_.size(); }

    void need(size_t n, std::string_view what) const {
        if (n > left())
            fail(pos_, "truncated file: " + std::string(what) + " needs " + std::to_string(n) + " byte" +
                           (n == 1 ? "" : "s") + ", " + std::to_string(left()) + " left");
    }
    uint8_t u8(std::string_view what) {
        need(1, what);
        return b_[pos_++];
    }
    int32_t i32(std::string_view what) {
        need(4, what);
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(b_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return static_cast<int32_t>(v);
    }
    // A count or length that must be 0 or more and, at `bytesEach` bytes per unit, fit the file.
    int32_t count(std::string_view what, size_t bytesEach) {
        const size_t at = pos_;
        const int32_t n = i32(what);
        if (n < 0) fail(at, std::string(what) + " is negative (" + std::to_string(n) + ")");
        if (static_cast<uint64_t>(n) * bytesEach > left())
            fail(at, std::string(what) + " " + std::to_string(n) + " is larger than the file (" + std::to_string(left()) +
                         " bytes left)");
        return n;
    }
    std::string str(std::string_view what) {
        const size_t at = pos_;
        uint32_t len = 0;
        for (int i = 0;; ++i) {
            const uint8_t b = u8(what);
            if (i == 4 && (b & 0xF8) != 0) fail(at, "bad length prefix of " + std::string(what));
            len |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        if (len > left())
            fail(at, "length " + std::to_string(len) + " of " + std::string(what) + " is larger than the file (" +
                         std::to_string(left()) + " bytes left)");
        std::string s(reinterpret_cast<const char*>(b_.data() + pos_), len);
        pos_ += len;
        return s;
    }

private:
    std::span<const uint8_t> b_;
    size_t pos_ = 0;
};

// A member's declared type: binary type and its additional information.
struct MemberType {
    BinaryType type = BinaryType::Primitive;
    uint8_t primitive = 0;  // Primitive and PrimitiveArray
    std::string className;  // SystemClass and Class
    friend bool operator==(const MemberType&, const MemberType&) = default;
};

std::string describe(const MemberType& t) {
    static constexpr std::string_view kinds[] = {"primitive", "string", "object", "system class",
                                                 "class", "object array", "string array", "primitive array"};
    std::string s(kinds[static_cast<int>(t.type)]);
    if (t.type == BinaryType::Primitive || t.type == BinaryType::PrimitiveArray) {
        s += t.primitive == static_cast<uint8_t>(Primitive::Boolean) ? " of Boolean"
             : t.primitive == static_cast<uint8_t>(Primitive::Int32) ? " of Int32"
                                                                      : " of primitive type " + std::to_string(t.primitive);
    }
    if (!t.className.empty()) s += " " + t.className;
    return s;
}

struct Schema {
    std::string_view className;
    std::vector<std::pair<std::string_view, MemberType>> members;
};

const Schema& saveSchema() {
    static const Schema s = [] {
        Schema r{kSaveClassName, {}};
        const MemberType flags{BinaryType::PrimitiveArray, static_cast<uint8_t>(Primitive::Boolean), ""};
        for (const auto& m : kFlagMembers) r.members.emplace_back(m.name, flags);
        r.members.emplace_back(kInvMember, MemberType{BinaryType::SystemClass, 0, std::string(kListClassName)});
        r.members.emplace_back(kResumeMember, MemberType{BinaryType::Primitive, static_cast<uint8_t>(Primitive::Boolean), ""});
        return r;
    }();
    return s;
}

const Schema& listSchema() {
    static const Schema s{kListClassName,
                          {{kListItems, MemberType{BinaryType::ObjectArray, 0, ""}},
                           {kListSize, MemberType{BinaryType::Primitive, static_cast<uint8_t>(Primitive::Int32), ""}},
                           {kListVersion, MemberType{BinaryType::Primitive, static_cast<uint8_t>(Primitive::Int32), ""}}}};
    return s;
}

// A member value: a primitive, a reference to an object id, or null.
struct Value {
    enum Kind { Null, Reference, Number } kind = Null;
    int32_t number = 0;  // the id for a reference, the value for a primitive
    size_t offset = 0;
};

struct ClassRecord {
    size_t offset = 0;
    const Schema* schema = nullptr;
    int32_t libraryId = 0;
    std::map<std::string, Value, std::less<>> values;
};

struct FlagArray {
    size_t offset = 0;
    std::vector<bool> flags;
};

struct ObjectArray {
    size_t offset = 0;
    int32_t length = 0;
    std::vector<int32_t> leading;  // the Int32 entries before the first empty element
    size_t firstNullOffset = 0;    // where the first empty element is, if any
};

enum class Kind { SaveRecord, List, Flags, Items };

std::string_view kindName(Kind k) {
    switch (k) {
        case Kind::SaveRecord: return "class Global+SaveData";
        case Kind::List: return "system class System.Collections.ArrayList";
        case Kind::Flags: return "Boolean array";
        case Kind::Items: return "object array";
    }
    return "";
}

struct Graph {
    int32_t rootId = 0;
    std::map<int32_t, size_t> libraries;  // id -> offset
    std::map<int32_t, std::pair<Kind, size_t>> objects;  // id -> kind, index in its table
    std::vector<ClassRecord> saves, lists;
    std::vector<FlagArray> flagArrays;
    std::vector<ObjectArray> itemArrays;
};

class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : in_(bytes) {}

    SaveData run() {
        readHeader();
        while (true) {
            const size_t at = in_.pos();
            if (in_.atEnd()) fail(at, "truncated file: no MessageEnd record");
            const uint8_t code = in_.u8("a record type");
            switch (static_cast<Record>(code)) {
                case Record::BinaryLibrary: readLibrary(at); break;
                case Record::ClassWithMembersAndTypes: readClass(at, false); break;
                case Record::SystemClassWithMembersAndTypes: readClass(at, true); break;
                case Record::ArraySinglePrimitive: readFlagArray(at); break;
                case Record::ArraySingleObject: readItemArray(at); break;
                case Record::MessageEnd: return resolve();  // anything after it is not part of the graph
                default: unexpectedRecord(at, code, "at the top level");
            }
        }
    }

private:
    [[noreturn]] static void unexpectedRecord(size_t at, uint8_t code, std::string_view where) {
        const std::string_view name = recordName(code);
        if (name == "unknown") fail(at, "unknown record type " + std::to_string(code) + " " + std::string(where));
        fail(at, "unexpected " + std::string(name) + " record (type " + std::to_string(code) + ") " + std::string(where));
    }

    void readHeader() {
        if (in_.atEnd()) fail(0, "empty file");
        const uint8_t code = in_.u8("the header");
        if (code != static_cast<uint8_t>(Record::SerializedStreamHeader))
            fail(0, "not a save file: the first record is " + std::string(recordName(code)) + " (type " +
                        std::to_string(code) + "), expected SerializedStreamHeader");
        graph_.rootId = in_.i32("the root id");
        in_.i32("the header id");
        const size_t at = in_.pos();
        const int32_t major = in_.i32("the major version");
        const int32_t minor = in_.i32("the minor version");
        if (major != 1 || minor != 0)
            fail(at, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor) + ", expected 1.0");
    }

    void defineObject(int32_t id, size_t at, Kind kind, size_t index) {
        const auto [it, fresh] = graph_.objects.emplace(id, std::make_pair(kind, index));
        if (!fresh) fail(at, "object id " + std::to_string(id) + " is defined twice");
    }

    void readLibrary(size_t at) {
        const int32_t id = in_.i32("the library id");
        in_.str("the library name");  // which library defines the class does not matter here
        if (!graph_.libraries.emplace(id, at).second) fail(at, "library id " + std::to_string(id) + " is defined twice");
    }

    MemberType readMemberType(uint8_t code, size_t at) {
        MemberType t;
        if (code > static_cast<uint8_t>(BinaryType::PrimitiveArray)) fail(at, "unknown binary type " + std::to_string(code));
        t.type = static_cast<BinaryType>(code);
        return t;
    }

    void readClass(size_t at, bool system) {
        const int32_t id = in_.i32("the object id");
        const size_t nameAt = in_.pos();
        const std::string name = in_.str("the class name");
        const Schema& schema = system ? listSchema() : saveSchema();
        if (name != schema.className)
            fail(nameAt, "unexpected " + std::string(system ? "system class " : "class ") + quoted(name) + ", expected " +
                             quoted(schema.className));
        const int32_t count = in_.count("the member count", 2);  // a name and a type byte each at least
        std::vector<std::string> names;
        std::vector<size_t> nameOffsets;
        for (int32_t i = 0; i < count; ++i) {
            nameOffsets.push_back(in_.pos());
            names.push_back(in_.str("a member name"));
        }
        std::vector<MemberType> types;
        for (int32_t i = 0; i < count; ++i) {
            const size_t typeAt = in_.pos();
            types.push_back(readMemberType(in_.u8("a member type"), typeAt));
        }
        for (auto& t : types) {
            if (t.type == BinaryType::Primitive || t.type == BinaryType::PrimitiveArray) {
                t.primitive = in_.u8("a primitive type");
            } else if (t.type == BinaryType::SystemClass) {
                t.className = in_.str("a member class name");
            } else if (t.type == BinaryType::Class) {
                t.className = in_.str("a member class name");
                in_.i32("a member library id");
            }
        }
        ClassRecord rec;
        rec.offset = at;
        rec.schema = &schema;
        if (!system) rec.libraryId = in_.i32("the library id");

        // Every member of the schema exactly once, with its type; order is free.
        for (int32_t i = 0; i < count; ++i) {
            const auto it = std::find_if(schema.members.begin(), schema.members.end(),
                                         [&](const auto& m) { return m.first == names[i]; });
            if (it == schema.members.end())
                fail(nameOffsets[i], "unexpected member " + quoted(names[i]) + " in " + std::string(schema.className));
            if (std::count(names.begin(), names.end(), names[i]) > 1)
                fail(nameOffsets[i], "member " + quoted(names[i]) + " appears twice in " + std::string(schema.className));
            if (!(types[i] == it->second))
                fail(nameOffsets[i], "wrong member type: " + std::string(schema.className) + "." + names[i] + " is " +
                                         describe(types[i]) + ", expected " + describe(it->second));
        }
        for (const auto& m : schema.members)
            if (std::find(names.begin(), names.end(), m.first) == names.end())
                fail(at, "member " + quoted(m.first) + " is missing from " + std::string(schema.className));

        for (int32_t i = 0; i < count; ++i) {
            Value v;
            v.offset = in_.pos();
            const std::string what = "the value of " + names[i];
            if (types[i].type == BinaryType::Primitive) {
                v.kind = Value::Number;
                v.number = types[i].primitive == static_cast<uint8_t>(Primitive::Boolean) ? (in_.u8(what) != 0 ? 1 : 0)
                                                                                          : in_.i32(what);
            } else {
                const uint8_t code = in_.u8(what);
                if (code == static_cast<uint8_t>(Record::MemberReference)) {
                    v.kind = Value::Reference;
                    v.number = in_.i32("a referenced id");
                } else if (code != static_cast<uint8_t>(Record::ObjectNull)) {
                    unexpectedRecord(v.offset, code, "as the value of " + std::string(schema.className) + "." + names[i]);
                }
            }
            rec.values.emplace(names[i], v);
        }
        auto& table = system ? graph_.lists : graph_.saves;
        defineObject(id, at, system ? Kind::List : Kind::SaveRecord, table.size());
        table.push_back(std::move(rec));
    }

    void readFlagArray(size_t at) {
        const int32_t id = in_.i32("the object id");
        const size_t lengthAt = in_.pos();
        const int32_t length = in_.i32("the array length");
        const size_t typeAt = in_.pos();
        const uint8_t type = in_.u8("the primitive type");
        if (type != static_cast<uint8_t>(Primitive::Boolean))
            fail(typeAt, "array of primitive type " + std::to_string(type) + ", only Boolean arrays occur in save files");
        if (length < 0) fail(lengthAt, "array length is negative (" + std::to_string(length) + ")");
        if (static_cast<size_t>(length) > in_.left())
            fail(lengthAt, "array length " + std::to_string(length) + " is larger than the file (" + std::to_string(in_.left()) +
                               " bytes left)");
        FlagArray arr;
        arr.offset = at;
        arr.flags.reserve(static_cast<size_t>(length));
        for (int32_t i = 0; i < length; ++i) arr.flags.push_back(in_.u8("a Boolean") != 0);
        defineObject(id, at, Kind::Flags, graph_.flagArrays.size());
        graph_.flagArrays.push_back(std::move(arr));
    }

    void readItemArray(size_t at) {
        const int32_t id = in_.i32("the object id");
        const size_t lengthAt = in_.pos();
        ObjectArray arr;
        arr.offset = at;
        // Runs of empty elements are a few bytes for any length, so only the sign is checked here.
        arr.length = in_.i32("the array length");
        if (arr.length < 0) fail(lengthAt, "array length is negative (" + std::to_string(arr.length) + ")");
        int64_t filled = 0;
        bool sawNull = false;
        while (filled < arr.length) {
            const size_t elemAt = in_.pos();
            const uint8_t code = in_.u8("an array element");
            int64_t run = 0;
            switch (static_cast<Record>(code)) {
                case Record::MemberPrimitiveTyped: {
                    const size_t typeAt = in_.pos();
                    const uint8_t type = in_.u8("the primitive type");
                    if (type != static_cast<uint8_t>(Primitive::Int32))
                        fail(typeAt, "wrong member type: element " + std::to_string(filled) + " of the list is of primitive type " +
                                         std::to_string(type) + ", expected Int32");
                    const int32_t v = in_.i32("an Int32 element");
                    if (!sawNull) arr.leading.push_back(v);
                    ++filled;
                    continue;
                }
                case Record::ObjectNull: run = 1; break;
                case Record::ObjectNullMultiple256: run = in_.u8("a run length"); break;
                case Record::ObjectNullMultiple: {
                    const size_t runAt = in_.pos();
                    run = in_.i32("a run length");
                    if (run < 0) fail(runAt, "run of empty elements is negative (" + std::to_string(run) + ")");
                    break;
                }
                case Record::MemberReference:
                    fail(elemAt, "wrong member type: element " + std::to_string(filled) +
                                     " of the list refers to another object, expected Int32");
                default: unexpectedRecord(elemAt, code, "inside the list's object array");
            }
            if (run > arr.length - filled)
                fail(elemAt, "run of " + std::to_string(run) + " empty elements goes past the end of the " +
                                 std::to_string(arr.length) + "-element array");
            if (!sawNull && run > 0) {
                sawNull = true;
                arr.firstNullOffset = elemAt;
            }
            filled += run;
        }
        defineObject(id, at, Kind::Items, graph_.itemArrays.size());
        graph_.itemArrays.push_back(std::move(arr));
    }

    // The object that `v` (a member of `owner`) refers to, which must be of kind `want`.
    size_t target(const Value& v, const std::string& owner, Kind want) const {
        if (v.kind == Value::Null) fail(v.offset, "member " + owner + " is null, expected a " + std::string(kindName(want)));
        const auto it = graph_.objects.find(v.number);
        if (it == graph_.objects.end())
            fail(v.offset, "member " + owner + " refers to object id " + std::to_string(v.number) +
                               ", which the file does not define");
        if (it->second.first != want)
            fail(v.offset, "wrong member type: " + owner + " refers to a " + std::string(kindName(it->second.first)) +
                               ", expected a " + std::string(kindName(want)));
        return it->second.second;
    }

    SaveData resolve() const {
        const auto root = graph_.objects.find(graph_.rootId);
        if (root == graph_.objects.end())
            fail(1, "the header names root object " + std::to_string(graph_.rootId) + ", which the file does not define");
        if (root->second.first != Kind::SaveRecord)
            fail(1, "the root object " + std::to_string(graph_.rootId) + " is a " + std::string(kindName(root->second.first)) +
                        ", expected a " + std::string(kindName(Kind::SaveRecord)));
        const ClassRecord& rec = graph_.saves[root->second.second];
        if (!graph_.libraries.count(rec.libraryId))
            fail(rec.offset, "class Global+SaveData names library id " + std::to_string(rec.libraryId) +
                                 ", which the file does not define");

        SaveData out;
        for (const auto& m : kFlagMembers) {
            const std::string name(m.name);
            out.*m.array = graph_.flagArrays[target(rec.values.at(name), name, Kind::Flags)].flags;
        }
        out.resume = rec.values.at(std::string(kResumeMember)).number != 0;

        const ClassRecord& list = graph_.lists[target(rec.values.at(std::string(kInvMember)), "inv_arr", Kind::List)];
        const ObjectArray& items = graph_.itemArrays[target(list.values.at(std::string(kListItems)), "inv_arr._items", Kind::Items)];
        const Value& size = list.values.at(std::string(kListSize));
        if (size.number < 0 || size.number > items.length)
            fail(size.offset, "list size " + std::to_string(size.number) + " does not fit its " + std::to_string(items.length) +
                                  "-element array");
        if (static_cast<size_t>(size.number) > items.leading.size())
            fail(items.firstNullOffset, "list entry " + std::to_string(items.leading.size()) + " of " +
                                            std::to_string(size.number) + " is empty, expected Int32");
        std::vector<int> entries(items.leading.begin(), items.leading.begin() + size.number);
        out.inv_arr = ArrayList::restore(std::move(entries), items.length, list.values.at(std::string(kListVersion)).number);
        return out;
    }

    Cursor in_;
    Graph graph_;
};

}  // namespace

ReadResult readSaveFile(std::span<const uint8_t> bytes) {
    ReadResult r;
    try {
        r.data = Reader(bytes).run();
    } catch (const Failure& f) {
        r.error = f.error;
    }
    return r;
}

}  // namespace save
