// Global's class-wide fields by name, as text, for the scenario runner's
// `expect global NAME == VALUE`: bools as true/false, numbers in decimal, lists as
// "[0, 0, 0, 0, 7]", NAME[INDEX] for one entry of a list.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// None when the name is unknown, the index is not a number or out of range.
std::optional<std::string> readGlobalField(std::string_view nameOrIndexed);
