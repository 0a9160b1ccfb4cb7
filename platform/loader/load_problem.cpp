#include "platform/loader/load_problem.h"

namespace eng {

std::string LoadProblem::text() const {
    std::string s = file;
    if (line > 0) s += ":" + std::to_string(line) + ":" + std::to_string(column);
    s += ": ";
    if (!object.empty()) s += object + ": ";
    if (!field.empty()) s += field + ": ";
    return s + message;
}

std::string LoadResult::report() const {
    std::string s;
    for (const auto& p : problems) s += p.text() + "\n";
    return s;
}

}  // namespace eng
