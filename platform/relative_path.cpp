#include "platform/relative_path.h"

namespace eng {

std::optional<std::string> pathLeavesFolder(std::string_view name) {
    if (!name.empty() && (name.front() == '/' || name.front() == '\\'))
        return "\"" + std::string(name) + "\" is absolute; expected a path inside the folder";
    // A ':' makes a drive ("C:x" is relative to that drive's own folder on Windows) or a
    // stream name; no file the game writes needs one.
    if (name.find(':') != std::string_view::npos)
        return "\"" + std::string(name) + "\" has a ':' (a drive or root part); expected a path inside the folder";
    for (size_t start = 0; start <= name.size();) {
        const size_t end = name.find_first_of("/\\", start);
        const std::string_view step = name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (step == "..") return "\"" + std::string(name) + "\" climbs out with \"..\"; expected a path inside the folder";
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace eng
