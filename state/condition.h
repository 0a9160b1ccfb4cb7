// The condition language of the scene data and the removal lists of item numbers.
//
// A condition is terms separated by ",", each a word (obj, seen, code, door) and a flag
// number: "obj3,seen12,door2". It holds when every named flag is set; "" and "0" always
// hold. Numbers pair with terms by position among the digit runs of the whole string.
// Malformed strings never fail loudly: a term that cannot be read is not satisfied, and
// every term that is not one word and one number is reported for the debug log (one that
// still reads by position is evaluated as read).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The flag arrays that the four words name.
struct ConditionFlags {
    const std::vector<bool>& obj;
    const std::vector<bool>& seen;
    const std::vector<bool>& code;
    const std::vector<bool>& door;
};

// Index range that a condition may name.
inline constexpr int kConditionMaxIndex = 104;

// True when the condition holds; each unreadable term adds a line to `problems`.
bool conditionHolds(std::string_view cond, const ConditionFlags& flags, std::vector<std::string>* problems = nullptr);

// The item numbers of a removal list ("5", "5,8"); only the first two count. None when a
// number that counts is not a whole number.
std::optional<std::vector<int>> parseRemovalList(std::string_view list);
