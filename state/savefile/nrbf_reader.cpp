#include "state/savefile/nrbf_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "state/savefile/nrbf_format.h"

namespace save {

namespace {

using namespace nrbf;

// Parsing stops at the first problem, which is kept here; messages are built only then.
// After it every read of the cursor answers zero or nothing without moving, and each step
// of the reader returns as soon as it sees the problem (no exceptions: the web build has
// none).
class Problem {
public:
    bool failed() const { return error_.has_value(); }
    const std::optional<ReadError>& error() const { return error_; }
    __attribute__((noinline, cold)) void fail(size_t offset, std::string message) {
        if (!error_) error_ = ReadError{offset, std::move(message)};
    }

private:
    std::optional<ReadError> error_;
};

std::string quoted(std::string_view s) { return "'" + std::string(s) + "'"; }
std::string str(std::string_view s) { return std::string(s); }
std::string num(int64_t v) { return std::to_string(v); }

// Bounds-checked little-endian reads; every read names what it reads for the error text.
class Cursor {
public:
    Cursor(std::span<const uint8_t> b, Problem& problem) : b_(b), problem_(problem) {}

    size_t pos() const { return pos_; }
    size_t left() const { return b_.size() - pos_; }
    bool atEnd() const { return pos_ == b_.size(); }
    const uint8_t* at(size_t offset) const { return b_.data() + offset; }

    // Whether `n` more bytes are there (and no problem came before); records the problem if not.
    bool need(size_t n, std::string_view what) const {
        if (n > left() || problem_.failed()) [[unlikely]]
            return truncated(n, what);
        return true;
    }
    __attribute__((noinline, cold)) bool truncated(size_t n, std::string_view what) const {
        problem_.fail(pos_, "truncated file: " + str(what) + " needs " + num(static_cast<int64_t>(n)) + " byte" + (n == 1 ? "" : "s") +
                                ", " + num(static_cast<int64_t>(left())) + " left");
        return false;
    }
    void skip(size_t n) { pos_ += n; }
    uint8_t u8(std::string_view what) {
        if (!need(1, what)) return 0;
        return b_[pos_++];
    }
    int32_t i32(std::string_view what) {
        if (!need(4, what)) return 0;
        const int32_t v = le32(pos_);
        pos_ += 4;
        return v;
    }
    int32_t le32(size_t offset) const {
        const uint8_t* p = b_.data() + offset;
        return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
    }
    // A count that must be 0 or more and, at `bytesEach` bytes per unit, fit the file.
    int32_t count(std::string_view what, size_t bytesEach) {
        const size_t start = pos_;
        const int32_t n = i32(what);
        if (n < 0) {
            problem_.fail(start, str(what) + " is negative (" + num(n) + ")");
            return 0;
        }
        if (static_cast<uint64_t>(n) * bytesEach > left()) {
            problem_.fail(start, str(what) + " " + num(n) + " is larger than the file (" + num(static_cast<int64_t>(left())) + " bytes left)");
            return 0;
        }
        return n;
    }
    // A length-prefixed string, as a view into the file.
    std::string_view text(std::string_view what) {
        const size_t start = pos_;
        uint32_t len = 0;
        for (int i = 0;; ++i) {
            const uint8_t b = u8(what);
            if (problem_.failed()) return {};
            if (i == 4 && (b & 0xF8) != 0) {
                problem_.fail(start, "bad length prefix of " + str(what));
                return {};
            }
            len |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        if (len > left()) {
            problem_.fail(start, "length " + num(len) + " of " + str(what) + " is larger than the file (" +
                                     num(static_cast<int64_t>(left())) + " bytes left)");
            return {};
        }
        const std::string_view s(reinterpret_cast<const char*>(b_.data() + pos_), len);
        // The reference runtime decodes all strings with one decoder that keeps an unfinished
        // character for the next string: at the end of a string it is left out, and the next
        // string then begins with bytes that cannot finish it (or, two faults at once, a
        // character split across two strings, which is refused here too).
        if (carried_) {
            problem_.fail(pos_, str(what) + " is not valid UTF-8 (it follows an unfinished character)");
            return {};
        }
        const Utf8 check = checkUtf8(s);
        if (check.valid != s.size() && !check.unfinished) {
            problem_.fail(pos_ + check.valid, str(what) + " is not valid UTF-8");
            return {};
        }
        carried_ = check.unfinished;
        pos_ += len;
        return s.substr(0, check.valid);
    }
    // One character in UTF-8 (a Char value); its code point, 0 after a problem.
    uint32_t utf8Char(std::string_view what) {
        const size_t start = pos_;
        const uint8_t lead = u8(what);
        if (lead < 0x80 || failed()) return lead;
        const size_t n = lead >= 0xE0 ? (lead >= 0xF0 ? 4 : 3) : 2;
        if (!need(n - 1, what)) return 0;
        const std::string_view s(reinterpret_cast<const char*>(b_.data() + start), n);
        // A character is one UTF-16 unit: four-byte sequences do not fit one.
        if (n == 4 || checkUtf8(s).valid != s.size()) {
            problem_.fail(start, str(what) + " is not a valid UTF-8 character");
            return 0;
        }
        pos_ += n - 1;
        return n == 2 ? (lead & 0x1Fu) << 6 | (b_[start + 1] & 0x3Fu)
                      : (lead & 0x0Fu) << 12 | (b_[start + 1] & 0x3Fu) << 6 | (b_[start + 2] & 0x3Fu);
    }
    bool failed() const { return problem_.failed(); }

    // How much of `s` is well-formed UTF-8 (the reference runtime decodes strictly: no
    // overlong forms, no surrogates, nothing above U+10FFFF), and whether what follows is
    // the unfinished start of a character that the end of `s` cuts off.
    struct Utf8 {
        size_t valid = 0;
        bool unfinished = false;
    };
    static Utf8 checkUtf8(std::string_view s) {
        const auto* p = reinterpret_cast<const uint8_t*>(s.data());
        const size_t n = s.size();
        for (size_t i = 0; i < n;) {
            const uint8_t c = p[i];
            if (c < 0x80) {
                ++i;
                continue;
            }
            size_t len = 0;
            uint8_t lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
            if (c >= 0xC2 && c <= 0xDF) len = 2;
            else if (c >= 0xE0 && c <= 0xEF) len = 3, lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
            else if (c >= 0xF0 && c <= 0xF4) len = 4, lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
            else return {i, false};
            for (size_t k = 1; k < len; ++k) {
                if (i + k == n) return {i, true};
                if (k == 1 ? p[i + 1] < lo || p[i + 1] > hi : (p[i + k] & 0xC0) != 0x80) return {i, false};
            }
            i += len;
        }
        return {n, false};
    }

private:
    std::span<const uint8_t> b_;
    Problem& problem_;
    size_t pos_ = 0;
    bool carried_ = false;  // the last string ended in an unfinished character
};

// A member's declared type: binary type and its additional information.
struct MemberType {
    BinaryType type = BinaryType::Primitive;
    uint8_t primitive = 0;       // Primitive and PrimitiveArray
    std::string_view className;  // SystemClass and Class
    friend bool operator==(const MemberType&, const MemberType&) = default;
};

std::string describe(const MemberType& t) {
    static constexpr std::string_view kinds[] = {"primitive", "string", "object", "system class",
                                                 "class", "object array", "string array", "primitive array"};
    std::string s(kinds[static_cast<int>(t.type)]);
    if (t.type == BinaryType::Primitive || t.type == BinaryType::PrimitiveArray) {
        s += t.primitive == static_cast<uint8_t>(Primitive::Boolean) ? " of Boolean"
             : t.primitive == static_cast<uint8_t>(Primitive::Int32) ? " of Int32"
                                                                      : " of primitive type " + num(t.primitive);
    }
    if (!t.className.empty()) s += " " + str(t.className);
    return s;
}

constexpr size_t kMaxMembers = 8;

struct Schema {
    std::string_view className;
    size_t size;
    std::array<std::string_view, kMaxMembers> names;
    std::array<MemberType, kMaxMembers> types;

    int index(std::string_view name) const {
        for (size_t i = 0; i < size; ++i)
            if (names[i] == name) return static_cast<int>(i);
        return -1;
    }
};

constexpr MemberType kFlagsType{BinaryType::PrimitiveArray, static_cast<uint8_t>(Primitive::Boolean), {}};
constexpr MemberType kBoolType{BinaryType::Primitive, static_cast<uint8_t>(Primitive::Boolean), {}};
constexpr MemberType kIntType{BinaryType::Primitive, static_cast<uint8_t>(Primitive::Int32), {}};

// Global+SaveData: the six flag arrays (indexes 0 to 5, file order), inv_arr (6), resume (7).
constexpr int kInvIndex = 6, kResumeIndex = 7;
constexpr Schema kSaveSchema{
    kSaveClassName,
    8,
    {kFlagMembers[0].name, kFlagMembers[1].name, kFlagMembers[2].name, kFlagMembers[3].name, kFlagMembers[4].name,
     kFlagMembers[5].name, kInvMember, kResumeMember},
    {kFlagsType, kFlagsType, kFlagsType, kFlagsType, kFlagsType, kFlagsType,
     MemberType{BinaryType::SystemClass, 0, kListClassName}, kBoolType}};

// System.Collections.ArrayList: _items (0), _size (1), _version (2).
constexpr int kItemsIndex = 0, kSizeIndex = 1, kVersionIndex = 2;
constexpr Schema kListSchema{kListClassName, 3, {kListItems, kListSize, kListVersion},
                             {MemberType{BinaryType::ObjectArray, 0, {}}, kIntType, kIntType}};

// A member value: a primitive, a reference to an object id, or null.
struct Value {
    enum Kind { Null, Reference, Number } kind = Null;
    int32_t number = 0;  // the id for a reference, the value for a primitive
    size_t offset = 0;
};

struct ClassRecord {
    size_t offset = 0;
    int32_t libraryId = 0;
    std::array<Value, kMaxMembers> values{};  // by schema index
};

struct FlagArray {
    size_t values = 0;  // offset of the first value byte
    int32_t length = 0;
};

struct ObjectArray {
    int32_t length = 0;
    size_t elements = 0;         // offset of the first element record
    int32_t leading = 0;         // Int32 elements before the first empty one (6 bytes each, from `elements`)
    size_t firstNullOffset = 0;  // where the first empty element is, if any
};

enum class Kind : uint8_t { SaveRecord, List, Flags, Items };

std::string_view kindName(Kind k) {
    switch (k) {
        case Kind::SaveRecord: return "class Global+SaveData";
        case Kind::List: return "system class System.Collections.ArrayList";
        case Kind::Flags: return "Boolean array";
        case Kind::Items: return "object array";
    }
    return "";
}

// A list that keeps its first N entries inline (a save file has about ten records) and
// moves to the heap beyond that, staying contiguous.
template <class T, size_t N>
class SmallList {
public:
    void push_back(const T& v) {
        if (heap_.empty() && size_ < N) {
            inline_[size_++] = v;
            return;
        }
        if (heap_.empty()) heap_.assign(inline_.begin(), inline_.begin() + static_cast<std::ptrdiff_t>(size_));
        heap_.push_back(v);
        ++size_;
    }
    size_t size() const { return size_; }
    T* begin() { return heap_.empty() ? inline_.data() : heap_.data(); }
    T* end() { return begin() + size_; }
    const T* begin() const { return heap_.empty() ? inline_.data() : heap_.data(); }
    const T* end() const { return begin() + size_; }
    const T& operator[](size_t i) const { return begin()[i]; }

private:
    std::array<T, N> inline_{};
    std::vector<T> heap_;
    size_t size_ = 0;
};

struct Defined {
    int32_t id;
    Kind kind;
    uint32_t index;  // in the table of its kind
    size_t offset;
};

class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : in_(bytes, problem_) {}

    const std::optional<ReadError>& error() const { return problem_.error(); }

    SaveData run() {
        readHeader();
        while (!failed()) {
            const size_t at = in_.pos();
            if (in_.atEnd()) {
                fail(at, "truncated file: no MessageEnd record");
                break;
            }
            const uint8_t code = in_.u8("a record type");
            switch (static_cast<Record>(code)) {
                case Record::BinaryLibrary: readLibrary(at); break;
                case Record::ClassWithMembersAndTypes: readClass(at, false); break;
                case Record::SystemClassWithMembersAndTypes: readClass(at, true); break;
                case Record::ArraySinglePrimitive: readFlagArray(at); break;
                case Record::ArraySingleObject:
                    readItemArray(at);
                    if (ended_) return resolve();
                    break;
                case Record::MessageEnd: return resolve();  // anything after it is not part of the graph
                default: unexpectedRecord(at, code, "at the top level");
            }
        }
        return {};
    }

private:
    bool failed() const { return problem_.failed(); }
    void fail(size_t offset, std::string message) { problem_.fail(offset, std::move(message)); }

    void unexpectedRecord(size_t at, uint8_t code, std::string_view where) {
        const std::string_view name = recordName(code);
        if (name == "unknown") fail(at, "unknown record type " + num(code) + " " + str(where));
        else fail(at, "unexpected " + str(name) + " record (type " + num(code) + ") " + str(where));
    }

    // The header as the reference runtime reads it: 17 bytes whose first (the record type)
    // and minor version it does not look at; it refuses only a major version above its own.
    void readHeader() {
        if (in_.atEnd()) return fail(0, "empty file");
        if (in_.left() < 17)
            return fail(0, "not a save file: truncated file of " + num(static_cast<int64_t>(in_.left())) +
                               " bytes, shorter than the 17-byte header");
        in_.u8("the header");
        rootId_ = in_.i32("the root id");
        in_.i32("the header id");
        const size_t at = in_.pos();
        const int32_t major = in_.i32("the major version");
        in_.i32("the minor version");
        if (failed()) return;
        if (major > 1) fail(at, "unsupported format version " + num(major) + ", expected 1 or below");
    }

    void define(int32_t id, size_t at, Kind kind, size_t index) {
        objects_.push_back({id, kind, static_cast<uint32_t>(index), at});
    }

    void readLibrary(size_t at) {
        const int32_t id = in_.i32("the library id");
        in_.text("the library name");  // which library defines the class does not matter here
        libraries_.push_back({id, Kind::SaveRecord, 0, at});
    }

    // A member as the record declares it: its place in the schema (-1 for a name the schema
    // does not have), where its name is, and its declared type.
    struct Member {
        int slot = -1;
        std::string_view name;
        size_t nameAt = 0;
        MemberType type;
    };

    // Whether a member declared as `declared` fills a member of the schema type `want` the
    // way the reference runtime fills it. A member held by reference takes whatever object
    // its reference names (the object's own record decides what it is, checked when the
    // graph is resolved), so only the declared kind "primitive" is wrong for it. A primitive
    // member takes the declared value's bytes: a Boolean from any one-byte value, an Int32
    // from any four-byte integer or float.
    static bool fills(const MemberType& declared, const MemberType& want) {
        if (want.type != BinaryType::Primitive) return declared.type != BinaryType::Primitive;
        if (declared.type != BinaryType::Primitive) return false;
        const auto p = static_cast<Primitive>(declared.primitive);
        if (want.primitive == static_cast<uint8_t>(Primitive::Boolean))
            return p == Primitive::Boolean || p == Primitive::Byte || p == Primitive::SByte || p == Primitive::Char;
        return p == Primitive::Int32 || p == Primitive::UInt32 || p == Primitive::Single;
    }

    // A primitive value of the declared type; as a number for the one- and four-byte types,
    // skipped over for the others (only dropped members have them).
    int32_t primitiveValue(uint8_t type, std::string_view owner, size_t at) {
        switch (static_cast<Primitive>(type)) {
            case Primitive::Boolean:
            case Primitive::Byte:
            case Primitive::SByte: return in_.u8("a member value");
            case Primitive::Char: return static_cast<int32_t>(in_.utf8Char("a member value"));
            case Primitive::Int16:
            case Primitive::UInt16:
                if (in_.need(2, "a member value")) in_.skip(2);
                return 0;
            case Primitive::Int32:
            case Primitive::UInt32:
            case Primitive::Single: return in_.i32("a member value");
            case Primitive::Int64:
            case Primitive::UInt64:
            case Primitive::Double:
            case Primitive::TimeSpan:
            case Primitive::DateTime:
                if (in_.need(8, "a member value")) in_.skip(8);
                return 0;
            case Primitive::Decimal: in_.text("a member value"); return 0;
            default: fail(at, "member " + str(owner) + " is of primitive type " + num(type) + ", which has no value"); return 0;
        }
    }

    // A class record. Its members are matched to the schema by name; like the reference
    // runtime, a member the schema does not name is read and dropped, and a primitive member
    // the record does not have keeps its default (0, false). A member held by reference that
    // is missing is refused: the record would hold nothing there.
    void readClass(size_t at, bool system) {
        const Schema& schema = system ? kListSchema : kSaveSchema;
        const int32_t id = in_.i32("the object id");
        const size_t nameAt = in_.pos();
        const std::string_view name = in_.text("the class name");
        if (failed()) return;
        if (name != schema.className)
            return fail(nameAt, "unexpected " + str(system ? "system class " : "class ") + quoted(name) + ", expected " +
                                    quoted(schema.className));
        const int32_t count = in_.count("the member count", 2);  // a name and a type byte each at least
        if (failed()) return;

        SmallList<Member, kMaxMembers> members;
        std::array<bool, kMaxMembers> seen{};
        for (int32_t i = 0; i < count; ++i) {
            const size_t memberAt = in_.pos();
            const std::string_view member = in_.text("a member name");
            if (failed()) return;
            const int k = schema.index(member);
            if (k >= 0) {
                if (seen[static_cast<size_t>(k)])
                    return fail(memberAt, "member " + quoted(member) + " appears twice in " + str(schema.className));
                seen[static_cast<size_t>(k)] = true;
            }
            members.push_back({k, member, memberAt, {}});
        }
        for (Member& m : members) {
            const size_t typeAt = in_.pos();
            const uint8_t code = in_.u8("a member type");
            if (failed()) return;
            if (code > static_cast<uint8_t>(BinaryType::PrimitiveArray)) return fail(typeAt, "unknown binary type " + num(code));
            m.type.type = static_cast<BinaryType>(code);
        }
        for (Member& m : members) {
            MemberType& t = m.type;
            if (t.type == BinaryType::Primitive || t.type == BinaryType::PrimitiveArray) {
                const size_t typeAt = in_.pos();
                t.primitive = in_.u8("a primitive type");
                if (!failed() && t.primitive > kLastArrayPrimitive) return fail(typeAt, "unknown primitive type " + num(t.primitive));
            } else if (t.type == BinaryType::SystemClass) {
                t.className = in_.text("a member class name");
            } else if (t.type == BinaryType::Class) {
                t.className = in_.text("a member class name");
                in_.i32("a member library id");
            }
        }
        ClassRecord rec;
        rec.offset = at;
        if (!system) rec.libraryId = in_.i32("the library id");
        if (failed()) return;

        for (const Member& m : members) {
            if (m.slot < 0) continue;
            const auto k = static_cast<size_t>(m.slot);
            if (!fills(m.type, schema.types[k]))
                return fail(m.nameAt, "wrong member type: " + str(schema.className) + "." + str(schema.names[k]) + " is " +
                                          describe(m.type) + ", expected " + describe(schema.types[k]));
        }
        for (size_t k = 0; k < schema.size; ++k)
            if (!seen[k] && schema.types[k].type != BinaryType::Primitive)
                return fail(at, "member " + quoted(schema.names[k]) + " is missing from " + str(schema.className));

        for (const Member& m : members) {
            Value dropped;
            Value& v = m.slot >= 0 ? rec.values[static_cast<size_t>(m.slot)] : dropped;
            const std::string_view owner = m.name;
            v.offset = in_.pos();
            if (m.type.type == BinaryType::Primitive) {
                v.kind = Value::Number;
                v.number = primitiveValue(m.type.primitive, owner, v.offset);
                if (m.slot >= 0 && schema.types[static_cast<size_t>(m.slot)].primitive == static_cast<uint8_t>(Primitive::Boolean))
                    v.number = v.number != 0;
            } else {
                const uint8_t code = in_.u8("a member value");
                if (code == static_cast<uint8_t>(Record::MemberReference)) {
                    v.kind = Value::Reference;
                    v.number = in_.i32("a referenced id");
                } else if (code != static_cast<uint8_t>(Record::ObjectNull) && !failed()) {
                    return unexpectedRecord(v.offset, code, "as the value of " + str(schema.className) + "." + str(owner));
                }
            }
            if (failed()) return;
        }
        auto& table = system ? lists_ : saves_;
        define(id, at, system ? Kind::List : Kind::SaveRecord, table.size());
        table.push_back(rec);
    }

    void readFlagArray(size_t at) {
        const int32_t id = in_.i32("the object id");
        const size_t lengthAt = in_.pos();
        const int32_t length = in_.i32("the array length");
        const size_t typeAt = in_.pos();
        const uint8_t type = in_.u8("the primitive type");
        if (failed()) return;
        if (type != static_cast<uint8_t>(Primitive::Boolean))
            return fail(typeAt, "array of primitive type " + num(type) + ", only Boolean arrays occur in save files");
        if (length < 0) return fail(lengthAt, "array length is negative (" + num(length) + ")");
        if (static_cast<size_t>(length) > in_.left())
            return fail(lengthAt, "array length " + num(length) + " is larger than the file (" +
                                      num(static_cast<int64_t>(in_.left())) + " bytes left)");
        define(id, at, Kind::Flags, flagArrays_.size());
        flagArrays_.push_back({in_.pos(), length});
        in_.skip(static_cast<size_t>(length));
    }

    void readItemArray(size_t at) {
        const int32_t id = in_.i32("the object id");
        const size_t lengthAt = in_.pos();
        ObjectArray arr;
        // Runs of empty elements are a few bytes for any length, so only the sign is checked here.
        arr.length = in_.i32("the array length");
        if (failed()) return;
        if (arr.length < 0) return fail(lengthAt, "array length is negative (" + num(arr.length) + ")");
        arr.elements = in_.pos();
        int64_t filled = 0;
        bool sawNull = false;
        while (filled < arr.length) {
            const size_t elemAt = in_.pos();
            const uint8_t code = in_.u8("an array element");
            if (failed()) return;
            int64_t run = 0;
            switch (static_cast<Record>(code)) {
                case Record::MemberPrimitiveTyped: {
                    const size_t typeAt = in_.pos();
                    if (in_.left() >= 5 && *in_.at(typeAt) == static_cast<uint8_t>(Primitive::Int32)) {
                        in_.skip(5);  // the common case: type and value at once
                        if (!sawNull) ++arr.leading;
                        ++filled;
                        continue;
                    }
                    const uint8_t type = in_.u8("the primitive type");
                    if (failed()) return;
                    if (type != static_cast<uint8_t>(Primitive::Int32))
                        return fail(typeAt, "wrong member type: element " + num(filled) + " of the list is of primitive type " +
                                                num(type) + ", expected Int32");
                    in_.i32("an Int32 element");
                    if (failed()) return;
                    if (!sawNull) ++arr.leading;
                    ++filled;
                    continue;
                }
                case Record::ObjectNull: run = 1; break;
                case Record::ObjectNullMultiple256: run = in_.u8("a run length"); break;
                case Record::ObjectNullMultiple: {
                    const size_t runAt = in_.pos();
                    run = in_.i32("a run length");
                    if (run < 0) return fail(runAt, "run of empty elements is negative (" + num(run) + ")");
                    break;
                }
                case Record::MemberReference:
                    return fail(elemAt, "wrong member type: element " + num(filled) +
                                            " of the list refers to another object, expected Int32");
                case Record::MessageEnd:
                    // In place of the last element the reference runtime takes it as the end
                    // of the graph and leaves that element empty; anywhere earlier it refuses.
                    if (arr.length - filled != 1) return unexpectedRecord(elemAt, code, "inside the list's object array");
                    ended_ = true;
                    if (!sawNull) arr.firstNullOffset = elemAt;
                    define(id, at, Kind::Items, itemArrays_.size());
                    itemArrays_.push_back(arr);
                    return;
                default: return unexpectedRecord(elemAt, code, "inside the list's object array");
            }
            if (failed()) return;  // a run length cut short
            if (run > arr.length - filled)
                return fail(elemAt, "run of " + num(run) + " empty elements goes past the end of the " + num(arr.length) +
                                        "-element array");
            if (!sawNull && run > 0) {
                sawNull = true;
                arr.firstNullOffset = elemAt;
            }
            filled += run;
        }
        define(id, at, Kind::Items, itemArrays_.size());
        itemArrays_.push_back(arr);
    }

    // Sorts a table of definitions by id and refuses an id defined twice (at the later one).
    template <class Table>
    void checkUnique(Table& table, std::string_view what) {
        std::sort(table.begin(), table.end(), [](const Defined& a, const Defined& b) {
            return a.id != b.id ? a.id < b.id : a.offset < b.offset;
        });
        const Defined* d = table.begin();
        for (size_t i = 1; i < table.size(); ++i)
            if (d[i].id == d[i - 1].id) return fail(d[i].offset, str(what) + " id " + num(d[i].id) + " is defined twice");
    }

    template <class Table>
    static const Defined* lookup(const Table& table, int32_t id) {
        const auto it = std::lower_bound(table.begin(), table.end(), id, [](const Defined& d, int32_t v) { return d.id < v; });
        return it != table.end() && it->id == id ? &*it : nullptr;
    }

    // The object that `v` (member `owner`) refers to, which must be of kind `want`; null
    // (and the problem recorded) when it is not.
    const Defined* target(const Value& v, std::string_view owner, Kind want) {
        if (v.kind == Value::Null) {
            fail(v.offset, "member " + str(owner) + " is null, expected a " + str(kindName(want)));
            return nullptr;
        }
        const Defined* d = lookup(objects_, v.number);
        if (!d) {
            fail(v.offset, "member " + str(owner) + " refers to object id " + num(v.number) + ", which the file does not define");
            return nullptr;
        }
        if (d->kind != want) {
            fail(v.offset, "wrong member type: " + str(owner) + " refers to a " + str(kindName(d->kind)) + ", expected a " +
                               str(kindName(want)));
            return nullptr;
        }
        return d;
    }

    SaveData resolve() {
        checkUnique(objects_, "object");
        if (failed()) return {};
        checkUnique(libraries_, "library");
        if (failed()) return {};
        const Defined* root = lookup(objects_, rootId_);
        if (!root) {
            fail(1, "the header names root object " + num(rootId_) + ", which the file does not define");
            return {};
        }
        if (root->kind != Kind::SaveRecord) {
            fail(1, "the root object " + num(rootId_) + " is a " + str(kindName(root->kind)) + ", expected a " +
                        str(kindName(Kind::SaveRecord)));
            return {};
        }
        const ClassRecord& rec = saves_[root->index];
        if (!lookup(libraries_, rec.libraryId)) {
            fail(rec.offset, "class Global+SaveData names library id " + num(rec.libraryId) + ", which the file does not define");
            return {};
        }

        SaveData out;
        for (size_t i = 0; i < kFlagMembers.size(); ++i) {
            const Defined* flagsOf = target(rec.values[i], kFlagMembers[i].name, Kind::Flags);
            if (!flagsOf) return {};
            const FlagArray& a = flagArrays_[flagsOf->index];
            auto& flags = out.*kFlagMembers[i].array;
            const auto n = static_cast<size_t>(a.length);
            flags.assign(n, false);
            // Mostly false: skip zero bytes eight at a time; only set flags cost a bit write.
            const uint8_t* p = in_.at(a.values);
            size_t j = 0;
            for (; j + 8 <= n; j += 8) {
                uint64_t word;
                std::memcpy(&word, p + j, 8);
                if (word == 0) continue;
                for (size_t b = j; b < j + 8; ++b)
                    if (p[b]) flags[b] = true;
            }
            for (; j < n; ++j)
                if (p[j]) flags[j] = true;
        }
        out.resume = rec.values[kResumeIndex].number != 0;

        const Defined* listOf = target(rec.values[kInvIndex], "inv_arr", Kind::List);
        if (!listOf) return {};
        const ClassRecord& list = lists_[listOf->index];
        const Defined* itemsOf = target(list.values[kItemsIndex], "inv_arr._items", Kind::Items);
        if (!itemsOf) return {};
        const ObjectArray& items = itemArrays_[itemsOf->index];
        const Value& size = list.values[kSizeIndex];
        if (size.number < 0 || size.number > items.length) {
            fail(size.offset, "list size " + num(size.number) + " does not fit its " + num(items.length) + "-element array");
            return {};
        }
        if (size.number > items.leading) {
            fail(items.firstNullOffset, "list entry " + num(items.leading) + " of " + num(size.number) + " is empty, expected Int32");
            return {};
        }
        std::vector<int> entries(static_cast<size_t>(size.number));
        for (size_t i = 0; i < entries.size(); ++i) entries[i] = in_.le32(items.elements + 6 * i + 2);
        out.inv_arr = ArrayList::restore(std::move(entries), items.length, list.values[kVersionIndex].number);
        return out;
    }

    Problem problem_;  // before the cursor, which reports to it
    Cursor in_;
    int32_t rootId_ = 0;
    bool ended_ = false;  // a MessageEnd record came inside an array
    SmallList<Defined, 12> objects_;
    SmallList<Defined, 2> libraries_;
    SmallList<ClassRecord, 1> saves_, lists_;
    SmallList<FlagArray, 6> flagArrays_;
    SmallList<ObjectArray, 1> itemArrays_;
};

}  // namespace

ReadResult readSaveFile(std::span<const uint8_t> bytes) {
    ReadResult r;
    Reader reader(bytes);
    SaveData data = reader.run();
    if (reader.error()) r.error = reader.error();
    else r.data = std::move(data);
    return r;
}

}  // namespace save
