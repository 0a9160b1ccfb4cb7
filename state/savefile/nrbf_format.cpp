#include "state/savefile/nrbf_format.h"

#include <array>

namespace save::nrbf {

std::string_view recordName(uint8_t code) {
    static constexpr std::array<std::string_view, 23> names{
        "SerializedStreamHeader", "ClassWithId", "SystemClassWithMembers", "ClassWithMembers",
        "SystemClassWithMembersAndTypes", "ClassWithMembersAndTypes", "BinaryObjectString",
        "BinaryArray", "MemberPrimitiveTyped", "MemberReference", "ObjectNull", "MessageEnd",
        "BinaryLibrary", "ObjectNullMultiple256", "ObjectNullMultiple", "ArraySinglePrimitive",
        "ArraySingleObject", "ArraySingleString", "unknown", "unknown", "unknown", "MethodCall",
        "MethodReturn"};
    return code < names.size() ? names[code] : "unknown";
}

}  // namespace save::nrbf
