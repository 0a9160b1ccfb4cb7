// Names that scene data or a script gives for files to write under a folder of the game's
// (the data folder, the runner's output folder): they must stay inside it, whatever the
// platform's path rules.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Why `name` could leave the folder it is joined to, or nothing when it stays inside:
// it must be relative (no leading '/' or '\', no drive or other ':' part) and have no ".."
// step ('/' and '\' both separate steps). An empty name is the folder itself.
std::optional<std::string> pathLeavesFolder(std::string_view name);

}  // namespace eng
