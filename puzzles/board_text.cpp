#include "puzzles/board_text.h"

#include <algorithm>

#include "state/scene_util.h"
#include "state/whole_number.h"

namespace puzzle {

std::optional<std::vector<int>> number_list(std::string_view text, bool trailing_comma, std::string* problem) {
    if (trailing_comma && !text.empty() && text.back() == ',') text.remove_suffix(1);
    std::vector<int> out;
    if (text.empty()) return out;
    for (const std::string& part : game::splitCommas(text)) {
        const std::optional<int> n = game::readWholeNumber(part, game::kSignedNumber);
        if (!n) {
            if (problem) *problem = "\"" + part + "\" is not a whole number";
            return std::nullopt;
        }
        out.push_back(*n);
    }
    return out;
}

std::optional<Neighbours> neighbour_table(const std::vector<std::string>& entries, std::vector<std::string>* problems) {
    auto report = [problems](std::string p) {
        if (problems) problems->push_back(std::move(p));
    };
    const int places = static_cast<int>(entries.size());
    bool ok = true;
    if (places > kMaxPlaces) {
        report(std::to_string(places) + " places; a board holds at most " + std::to_string(kMaxPlaces));
        ok = false;
    }
    Neighbours table(static_cast<size_t>(places) + 1);
    for (int i = 1; i <= places; ++i) {
        std::string why;
        const auto list = number_list(entries[static_cast<size_t>(i - 1)], false, &why);
        if (!list) {
            report("entry " + std::to_string(i) + ": " + why);
            ok = false;
            continue;
        }
        for (int p : *list)
            if (p < 1 || p > places) {
                report("entry " + std::to_string(i) + ": place " + std::to_string(p) + " has no piece");
                ok = false;
            }
        table[static_cast<size_t>(i)] = *list;
    }
    if (!ok) return std::nullopt;
    return table;
}

bool lists(const std::vector<int>& list, int place) { return std::find(list.begin(), list.end(), place) != list.end(); }

}  // namespace puzzle
