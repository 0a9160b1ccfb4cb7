#include "state/savefile/nrbf_writer.h"

#include <cstring>

#include "state/savefile/nrbf_format.h"

namespace save {

namespace {

using namespace nrbf;

// Writes into a buffer sized beforehand to the exact length of the file.
class Out {
public:
    explicit Out(uint8_t* p) : p_(p) {}
    uint8_t* end() const { return p_; }
    void u8(uint8_t v) { *p_++ = v; }
    void code(Record r) { u8(static_cast<uint8_t>(r)); }
    void code(BinaryType t) { u8(static_cast<uint8_t>(t)); }
    void code(Primitive t) { u8(static_cast<uint8_t>(t)); }
    void i32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        p_[0] = static_cast<uint8_t>(u);
        p_[1] = static_cast<uint8_t>(u >> 8);
        p_[2] = static_cast<uint8_t>(u >> 16);
        p_[3] = static_cast<uint8_t>(u >> 24);
        p_ += 4;
    }
    // Length-prefixed: the byte length as a 7-bit encoded integer, then the bytes.
    void str(std::string_view s) {
        auto n = static_cast<uint32_t>(s.size());
        while (n >= 0x80) {
            u8(static_cast<uint8_t>(n | 0x80));
            n >>= 7;
        }
        u8(static_cast<uint8_t>(n));
        std::memcpy(p_, s.data(), s.size());
        p_ += s.size();
    }
    void flags(const std::vector<bool>& f) {
        const size_t n = f.size();
        uint8_t* out = p_;
        for (size_t i = 0; i < n; ++i) out[i] = f[i];
        p_ += n;
    }

    static size_t strSize(std::string_view s) {
        size_t prefix = 1;
        for (auto n = static_cast<uint32_t>(s.size()); n >= 0x80; n >>= 7) ++prefix;
        return prefix + s.size();
    }

private:
    uint8_t* p_;
};

int64_t spare(const SaveData& d) { return int64_t{d.inv_arr.capacity()} - d.inv_arr.size(); }

size_t nullRunSize(int64_t run) { return run <= 0 ? 0 : run == 1 ? 1 : run < 256 ? 2 : 5; }

void writeNullRun(Out& o, int64_t run) {
    if (run <= 0) return;
    if (run == 1) {
        o.code(Record::ObjectNull);
    } else if (run < 256) {
        o.code(Record::ObjectNullMultiple256);
        o.u8(static_cast<uint8_t>(run));
    } else {
        o.code(Record::ObjectNullMultiple);
        o.i32(static_cast<int32_t>(run));
    }
}

size_t fileSize(const SaveData& d, std::string_view libraryName) {
    size_t n = 17;                                     // header
    n += 5 + Out::strSize(libraryName);                // library
    n += 5 + Out::strSize(kSaveClassName) + 4;         // class: id, name, member count
    for (const auto& m : kFlagMembers) n += Out::strSize(m.name);
    n += Out::strSize(kInvMember) + Out::strSize(kResumeMember);
    n += 8 + 6 + Out::strSize(kListClassName) + 1 + 4;  // types, additional information, library id
    n += 7 * 5 + 1;                                     // seven references and resume
    for (const auto& m : kFlagMembers) n += 10 + (d.*m.array).size();
    n += 5 + Out::strSize(kListClassName) + 4 + Out::strSize(kListItems) + Out::strSize(kListSize) +
         Out::strSize(kListVersion) + 3 + 2 + 5 + 8;    // the list record and its values
    n += 9 + 6 * static_cast<size_t>(d.inv_arr.size()) + nullRunSize(spare(d));
    return n + 1;                                       // end
}

}  // namespace

Bytes writeSaveFile(const SaveData& data, std::string_view libraryName) {
    Bytes bytes(fileSize(data, libraryName));
    Out o(bytes.data());

    o.code(Record::SerializedStreamHeader);
    o.i32(kRootId);
    o.i32(-1);  // header id
    o.i32(1);   // major version
    o.i32(0);   // minor version

    o.code(Record::BinaryLibrary);
    o.i32(kLibraryId);
    o.str(libraryName);

    o.code(Record::ClassWithMembersAndTypes);
    o.i32(kRootId);
    o.str(kSaveClassName);
    o.i32(8);
    for (const auto& m : kFlagMembers) o.str(m.name);
    o.str(kInvMember);
    o.str(kResumeMember);
    for (size_t i = 0; i < kFlagMembers.size(); ++i) o.code(BinaryType::PrimitiveArray);
    o.code(BinaryType::SystemClass);
    o.code(BinaryType::Primitive);
    for (size_t i = 0; i < kFlagMembers.size(); ++i) o.code(Primitive::Boolean);
    o.str(kListClassName);
    o.code(Primitive::Boolean);
    o.i32(kLibraryId);
    for (int32_t id = kFirstArrayId; id <= kListId; ++id) {
        o.code(Record::MemberReference);
        o.i32(id);
    }
    o.u8(data.resume ? 1 : 0);

    int32_t id = kFirstArrayId;
    for (const auto& m : kFlagMembers) {
        const auto& flags = data.*m.array;
        o.code(Record::ArraySinglePrimitive);
        o.i32(id++);
        o.i32(static_cast<int32_t>(flags.size()));
        o.code(Primitive::Boolean);
        o.flags(flags);
    }

    o.code(Record::SystemClassWithMembersAndTypes);
    o.i32(kListId);
    o.str(kListClassName);
    o.i32(3);
    o.str(kListItems);
    o.str(kListSize);
    o.str(kListVersion);
    o.code(BinaryType::ObjectArray);
    o.code(BinaryType::Primitive);
    o.code(BinaryType::Primitive);
    o.code(Primitive::Int32);
    o.code(Primitive::Int32);
    o.code(Record::MemberReference);
    o.i32(kItemsId);
    o.i32(data.inv_arr.size());
    o.i32(data.inv_arr.version());

    o.code(Record::ArraySingleObject);
    o.i32(kItemsId);
    o.i32(data.inv_arr.capacity());
    for (int v : data.inv_arr) {
        o.code(Record::MemberPrimitiveTyped);
        o.code(Primitive::Int32);
        o.i32(v);
    }
    writeNullRun(o, spare(data));

    o.code(Record::MessageEnd);
    bytes.resize(static_cast<size_t>(o.end() - bytes.data()));  // equal, unless fileSize and this disagree
    return bytes;
}

}  // namespace save
