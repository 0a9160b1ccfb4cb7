// Whole numbers read from texts, in the forms the game's texts write them. One reader; the
// form says what may stand around the digits:
//     names' numbers ("obj12" after its prefix): digits only, at most nine;
//     signed numbers (names' and board texts' numbers): an optional "+" or "-";
//     typed numbers (the scene data's condition and removal lists): blanks around too;
//     written numbers (as the puzzles print their own answers): "-" only, no leading zeros.
// Every form reads decimal digits into an int and refuses a number outside it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace game {

struct NumberForm {
    bool blanks = false;            // blanks before and after the number are skipped
    bool plus = false;              // a "+" may come first
    bool minus = false;             // a "-" may come first
    bool leadingZeros = true;       // "007" is 7 and "-0" is 0; false: only "0", "7", "-45"
    size_t maxDigits = size_t(-1);  // more digits than this: not a number
};

inline constexpr NumberForm kNameNumber{.maxDigits = 9};
inline constexpr NumberForm kSignedNumber{.plus = true, .minus = true};
inline constexpr NumberForm kTypedNumber{.blanks = true, .plus = true, .minus = true};
inline constexpr NumberForm kWrittenNumber{.minus = true, .leadingZeros = false};

// The number `text` holds in `form`; none when it holds anything else.
std::optional<int> readWholeNumber(std::string_view text, NumberForm form);

}  // namespace game
