#include "platform/loader/folder_listing.h"

#include <dirent.h>

#include "platform/loader/file_bytes.h"

namespace eng {

namespace {

std::unordered_set<std::string> regularFilesOf(const std::string& folder) {
    std::unordered_set<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_type == DT_REG) names.emplace(entry->d_name);
    ::closedir(dir);
    return names;
}

}  // namespace

bool FolderListing::isRegularFile(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!name.empty() && name != "." && name != "..") {
        const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash == 0 ? 1 : slash);
        auto it = folders_.find(folder);
        if (it == folders_.end()) it = folders_.emplace(folder, regularFilesOf(folder)).first;
        if (it->second.count(name)) return true;
    }
    return regularFileSize(path).has_value();
}

}  // namespace eng
