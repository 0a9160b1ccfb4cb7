#include "platform/loader/object_ref.h"

namespace eng {

namespace {

bool splitSteps(std::string_view text, std::vector<std::string>& steps, std::string& error) {
    size_t start = 0;
    for (;;) {
        const auto slash = text.find('/', start);
        const auto step = text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (step.empty()) {
            error = "empty name in object path '" + std::string(text) + "'";
            return false;
        }
        steps.emplace_back(step);
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

}  // namespace

std::optional<ObjectRef> parseObjectRef(std::string_view text, std::string& error) {
    ObjectRef ref;
    if (text == kRootRef) return ref;
    if (text.empty()) {
        error = "empty object path (use null for none, \"#root\" for the root)";
        return std::nullopt;
    }
    if (text.starts_with(kTemplatesRef)) {
        std::vector<std::string> steps;
        if (!splitSteps(text.substr(kTemplatesRef.size()), steps, error)) return std::nullopt;
        ref.isTemplate = true;
        ref.templateName = steps.front();
        ref.steps.assign(steps.begin() + 1, steps.end());
        return ref;
    }
    if (text.front() == '#') {
        error = "unknown object path '" + std::string(text) + "' (expected \"#root\" or \"#templates/NAME\")";
        return std::nullopt;
    }
    if (!splitSteps(text, ref.steps, error)) return std::nullopt;
    return ref;
}

std::string childPath(const std::string& parentPath, const std::string& name) {
    if (parentPath == kRootRef) return name;
    return parentPath + "/" + name;
}

}  // namespace eng
