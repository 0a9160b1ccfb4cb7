#include "state/condition.h"

#include <algorithm>

#include "state/whole_number.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::vector<std::string_view> splitAt(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t from = 0;
    while (true) {
        const size_t at = s.find(sep, from);
        out.push_back(s.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return out;
        from = at + 1;
    }
}

// The pieces between runs of non-digits; a leading (trailing) run gives an empty first (last) piece.
std::vector<std::string_view> digitRuns(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0, start = 0;
    while (i < s.size()) {
        if (isDigit(s[i])) {
            ++i;
            continue;
        }
        out.push_back(s.substr(start, i - start));
        while (i < s.size() && !isDigit(s[i])) ++i;
        start = i;
    }
    out.push_back(s.substr(start));
    return out;
}

bool flagSet(const std::vector<bool>& flags, int n) { return n >= 0 && static_cast<size_t>(n) < flags.size() && flags[static_cast<size_t>(n)]; }

bool contains(std::string_view term, std::string_view word) { return term.find(word) != std::string_view::npos; }

// A term as the scene data should write it: one of the four words, then one number (blanks around allowed).
bool wellFormed(std::string_view term) {
    while (!term.empty() && isBlank(term.front())) term.remove_prefix(1);
    while (!term.empty() && isBlank(term.back())) term.remove_suffix(1);
    for (std::string_view word : {"obj", "seen", "code", "door"}) {
        if (!term.starts_with(word)) continue;
        const std::string_view digits = term.substr(word.size());
        return !digits.empty() && std::all_of(digits.begin(), digits.end(), isDigit);
    }
    return false;
}

}  // namespace

bool conditionHolds(std::string_view cond, const ConditionFlags& flags, std::vector<std::string>* problems) {
    if (cond.empty() || cond == "0") return true;
    const auto terms = splitAt(cond, ',');
    const auto numbers = digitRuns(cond);
    const auto report = [&](std::string_view term, const std::string& why) {
        if (problems) problems->push_back("Condition \"" + std::string(cond) + "\": term \"" + std::string(term) + "\" " + why);
    };
    size_t satisfied = 0;
    for (size_t k = 0; k < terms.size(); ++k) {
        const std::string_view term = terms[k];
        const std::optional<int> n = k + 1 < numbers.size() ? game::readWholeNumber(numbers[k + 1], game::kTypedNumber) : std::nullopt;
        if (!n) {
            report(term, "has no flag number; not satisfied");
            continue;
        }
        if (*n < 0 || *n > kConditionMaxIndex) {
            report(term, "names flag " + std::to_string(*n) + ", outside 0 to " + std::to_string(kConditionMaxIndex) + "; not satisfied");
            continue;
        }
        // A term with a second number or a stray word still reads by position, but every later
        // term then pairs with a number that is not its own: say so.
        if (!wellFormed(term) && (contains(term, "obj") || contains(term, "seen") || contains(term, "code") || contains(term, "door")))
            report(term, "is not one word and one number; read with flag " + std::to_string(*n));
        if (contains(term, "obj") && flagSet(flags.obj, *n)) ++satisfied;
        else if (contains(term, "seen") && flagSet(flags.seen, *n)) ++satisfied;
        else if (contains(term, "code") && flagSet(flags.code, *n)) ++satisfied;
        else if (contains(term, "door") && flagSet(flags.door, *n)) ++satisfied;
        else if (!contains(term, "obj") && !contains(term, "seen") && !contains(term, "code") && !contains(term, "door"))
            report(term, "has none of the words obj, seen, code, door; not satisfied");
    }
    return satisfied == terms.size();
}

std::optional<std::vector<int>> parseRemovalList(std::string_view list) {
    const auto pieces = splitAt(list, ',');
    std::vector<int> items;
    for (size_t i = 0; i < pieces.size() && i < 2; ++i) {
        const auto n = game::readWholeNumber(pieces[i], game::kTypedNumber);
        if (!n) return std::nullopt;
        items.push_back(*n);
    }
    return items;
}
