// The record kinds and codes of the binary object-graph format ([MS-NRBF]) that the save
// file uses, and the names that the save record carries.
#pragma once

#include <cstdint>
#include <string_view>

namespace save::nrbf {

enum class Record : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

// The record's name for messages; "unknown" for codes the format does not define.
std::string_view recordName(uint8_t code);

enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class Primitive : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};
// The highest code that the reference runtime takes as a member's primitive type.
inline constexpr uint8_t kLastArrayPrimitive = 16;

inline constexpr std::string_view kSaveClassName = "Global+SaveData";
inline constexpr std::string_view kListClassName = "System.Collections.ArrayList";
inline constexpr std::string_view kListItems = "_items";
inline constexpr std::string_view kListSize = "_size";
inline constexpr std::string_view kListVersion = "_version";
inline constexpr std::string_view kInvMember = "inv_arr";
inline constexpr std::string_view kResumeMember = "resume";

// Object ids as the reference serializer hands them out for this graph.
inline constexpr int32_t kRootId = 1;
inline constexpr int32_t kLibraryId = 2;
inline constexpr int32_t kFirstArrayId = 3;  // the six flag arrays: 3 to 8
inline constexpr int32_t kListId = 9;
inline constexpr int32_t kItemsId = 10;

}  // namespace save::nrbf
