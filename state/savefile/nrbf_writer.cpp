#include "state/savefile/nrbf_writer.h"

#include <string>

#include "state/savefile/nrbf_format.h"

namespace save {

namespace {

using namespace nrbf;

class Out {
public:
    explicit Out(Bytes& b) : b_(b) {}
    void u8(uint8_t v) { b_.push_back(v); }
    void record(Record r) { u8(static_cast<uint8_t>(r)); }
    void i32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (int s = 0; s < 32; s += 8) b_.push_back(static_cast<uint8_t>(u >> s));
    }
    // Length-prefixed: the byte length as a 7-bit encoded integer, then the bytes.
    void str(std::string_view s) {
        auto n = static_cast<uint32_t>(s.size());
        while (n >= 0x80) {
            u8(static_cast<uint8_t>(n | 0x80));
            n >>= 7;
        }
        u8(static_cast<uint8_t>(n));
        b_.insert(b_.end(), s.begin(), s.end());
    }

private:
    Bytes& b_;
};

void writeNullRun(Out& o, int64_t run) {
    if (run <= 0) return;
    if (run == 1) {
        o.record(Record::ObjectNull);
    } else if (run < 256) {
        o.record(Record::ObjectNullMultiple256);
        o.u8(static_cast<uint8_t>(run));
    } else {
        o.record(Record::ObjectNullMultiple);
        o.i32(static_cast<int32_t>(run));
    }
}

}  // namespace

Bytes writeSaveFile(const SaveData& data, std::string_view libraryName) {
    Bytes bytes;
    size_t size = 400 + libraryName.size() + static_cast<size_t>(data.inv_arr.size()) * 6;
    for (const auto& m : kFlagMembers) size += (data.*m.array).size();
    bytes.reserve(size);
    Out o(bytes);

    o.record(Record::SerializedStreamHeader);
    o.i32(kRootId);
    o.i32(-1);  // header id
    o.i32(1);   // major version
    o.i32(0);   // minor version

    o.record(Record::BinaryLibrary);
    o.i32(kLibraryId);
    o.str(libraryName);

    o.record(Record::ClassWithMembersAndTypes);
    o.i32(kRootId);
    o.str(kSaveClassName);
    o.i32(8);
    for (const auto& m : kFlagMembers) o.str(m.name);
    o.str(kInvMember);
    o.str(kResumeMember);
    for (size_t i = 0; i < kFlagMembers.size(); ++i) o.u8(static_cast<uint8_t>(BinaryType::PrimitiveArray));
    o.u8(static_cast<uint8_t>(BinaryType::SystemClass));
    o.u8(static_cast<uint8_t>(BinaryType::Primitive));
    for (size_t i = 0; i < kFlagMembers.size(); ++i) o.u8(static_cast<uint8_t>(Primitive::Boolean));
    o.str(kListClassName);
    o.u8(static_cast<uint8_t>(Primitive::Boolean));
    o.i32(kLibraryId);
    for (int32_t id = kFirstArrayId; id <= kListId; ++id) {
        o.record(Record::MemberReference);
        o.i32(id);
    }
    o.u8(data.resume ? 1 : 0);

    int32_t id = kFirstArrayId;
    for (const auto& m : kFlagMembers) {
        const auto& flags = data.*m.array;
        o.record(Record::ArraySinglePrimitive);
        o.i32(id++);
        o.i32(static_cast<int32_t>(flags.size()));
        o.u8(static_cast<uint8_t>(Primitive::Boolean));
        for (bool f : flags) o.u8(f ? 1 : 0);
    }

    o.record(Record::SystemClassWithMembersAndTypes);
    o.i32(kListId);
    o.str(kListClassName);
    o.i32(3);
    o.str(kListItems);
    o.str(kListSize);
    o.str(kListVersion);
    o.u8(static_cast<uint8_t>(BinaryType::ObjectArray));
    o.u8(static_cast<uint8_t>(BinaryType::Primitive));
    o.u8(static_cast<uint8_t>(BinaryType::Primitive));
    o.u8(static_cast<uint8_t>(Primitive::Int32));
    o.u8(static_cast<uint8_t>(Primitive::Int32));
    o.record(Record::MemberReference);
    o.i32(kItemsId);
    o.i32(data.inv_arr.size());
    o.i32(data.inv_arr.version());

    o.record(Record::ArraySingleObject);
    o.i32(kItemsId);
    o.i32(data.inv_arr.capacity());
    for (int v : data.inv_arr) {
        o.record(Record::MemberPrimitiveTyped);
        o.u8(static_cast<uint8_t>(Primitive::Int32));
        o.i32(v);
    }
    writeNullRun(o, int64_t{data.inv_arr.capacity()} - data.inv_arr.size());

    o.record(Record::MessageEnd);
    return bytes;
}

}  // namespace save
