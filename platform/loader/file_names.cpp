#include "platform/loader/file_names.h"

#include <filesystem>
#include <string_view>

namespace eng {

namespace {

// True when every step of `name` is a plain name: no empty step (a leading, doubled or
// trailing '/'), no "." and no "..". Such a name is its own normal form.
bool isPlainRelative(std::string_view name) {
    if (name.empty()) return false;
    size_t start = 0;
    for (;;) {
        const size_t slash = name.find('/', start);
        const std::string_view step = name.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (step.empty() || step == "." || step == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

}  // namespace

std::string fileExtension(std::string_view name) {
    const size_t slash = name.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    if (last == "." || last == "..") return "";
    const size_t dot = last.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return "";
    return std::string(last.substr(dot));
}

std::string normalFileName(const std::string& name) {
    if (isPlainRelative(name)) return name;
    return std::filesystem::path(name).lexically_normal().generic_string();
}

std::string joinFileName(const std::string& dir, const std::string& name) {
    // The library's generic form also writes doubled separators once.
    if (!isPlainRelative(name) || dir.find("//") != std::string::npos)
        return (std::filesystem::path(dir) / name).generic_string();
    if (dir.empty() || dir.back() == '/') return dir + name;
    std::string joined;
    joined.reserve(dir.size() + 1 + name.size());
    joined.append(dir).append(1, '/').append(name);
    return joined;
}

}  // namespace eng
