// How scene data names an object: "Canvas/Bg1" is a path from the scene root, "#root" is the
// root itself and "#templates/Box/lid" is a path inside the template named "Box".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct ObjectRef {
    bool isTemplate = false;
    std::string templateName;        // when isTemplate
    std::vector<std::string> steps;  // names below the root or the template
};

inline constexpr std::string_view kRootRef = "#root";
inline constexpr std::string_view kTemplatesRef = "#templates/";

// The parsed reference, or none with `error` set.
std::optional<ObjectRef> parseObjectRef(std::string_view text, std::string& error);

// The path of a child as the loader, `--tree` and error messages write it.
std::string childPath(const std::string& parentPath, const std::string& name);

}  // namespace eng
