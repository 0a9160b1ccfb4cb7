// The numbers that names and fields of the scene give collectable objects, inventory
// pictures, doors and targets. Each indexes the saved flag arrays (105 flags each), so the
// loader refuses a number that cannot, and the components ignore one that slipped through
// (a name changed at run time, a loaded list) with a debug line instead of indexing outside.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/field_table.h"

namespace items {

inline constexpr int kLastNumber = 104;  // flags 0 to 104

// The decimal number after the first `prefix` characters of a name ("obj12", prefix 3:
// 12) in the names' form (game::kNameNumber: digits only, at most nine); none otherwise.
std::optional<int> numberInName(std::string_view name, size_t prefix = 0);

inline bool isFlagNumber(int n) { return n >= 0 && n <= kLastNumber; }
inline bool isObjectNumber(int n) { return n >= 1 && n <= kLastNumber; }

// Loader checks. checkNameNumber: a problem unless the object's name is `prefix` characters
// (starting with `start`, when given) and a number from `first` to 104 ("obj" + 1..104).
// checkFlagNumber: a problem when `value` of `field` is outside `first`..104 (0 allowed as
// "none" when `zeroIsNone`).
void checkNameNumber(eng::ComponentCheck& check, size_t prefix, std::string_view start, int first);
void checkFlagNumber(eng::ComponentCheck& check, const std::string& field, int value, int first, bool zeroIsNone);

}  // namespace items
