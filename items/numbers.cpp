#include "items/numbers.h"

#include "state/whole_number.h"

namespace items {

std::optional<int> numberInName(std::string_view name, size_t prefix) {
    if (name.size() <= prefix) return std::nullopt;
    return game::readWholeNumber(name.substr(prefix), game::kNameNumber);
}

void checkNameNumber(eng::ComponentCheck& check, size_t prefix, std::string_view start, int first) {
    const std::string& name = check.objectName();
    const auto n = numberInName(name, prefix);
    const std::string range = std::to_string(first) + " to " + std::to_string(kLastNumber);
    const std::string what = !start.empty() ? "\"" + std::string(start) + "\" followed by a number"
                             : prefix == 0    ? "a number"
                                              : std::to_string(prefix) + " characters followed by a number";
    if (!n || !name.starts_with(start)) check.problem("", "the name '" + name + "' is not " + what + " (" + range + ")");
    else if (*n < first || *n > kLastNumber)
        check.problem("", "the number " + std::to_string(*n) + " in the name '" + name + "' is outside " + range);
}

void checkFlagNumber(eng::ComponentCheck& check, const std::string& field, int value, int first, bool zeroIsNone) {
    if ((zeroIsNone && value == 0) || (value >= first && value <= kLastNumber)) return;
    check.problem(field, std::to_string(value) + " is outside " + std::to_string(first) + " to " +
                             std::to_string(kLastNumber) + (zeroIsNone ? " (0 for none)" : ""));
}

}  // namespace items
