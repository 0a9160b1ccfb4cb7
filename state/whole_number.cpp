#include "state/whole_number.h"

#include <cstdint>

namespace game {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

std::optional<int> readWholeNumber(std::string_view t, NumberForm form) {
    if (form.blanks) {
        while (!t.empty() && isBlank(t.front())) t.remove_prefix(1);
        while (!t.empty() && isBlank(t.back())) t.remove_suffix(1);
    }
    bool negative = false;
    if (!t.empty() && ((form.plus && t.front() == '+') || (form.minus && t.front() == '-'))) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty() || t.size() > form.maxDigits) return std::nullopt;
    if (!form.leadingZeros && t.front() == '0' && (t.size() > 1 || negative)) return std::nullopt;
    int64_t v = 0;
    for (const char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
        if (v > int64_t{INT32_MAX} + 1) return std::nullopt;  // past every int, whatever the sign
    }
    if (negative) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return std::nullopt;
    return static_cast<int>(v);
}

}  // namespace game
