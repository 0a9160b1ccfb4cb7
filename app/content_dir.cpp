#include "app/content_dir.h"

#include <filesystem>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

std::string findContentDir(const std::string& exeDir, const std::string& installRelative, const std::string& buildDir,
                           const std::string& sourceDir) {
    if (exeDir.empty() || installRelative.empty()) return sourceDir;
    std::error_code ec;
    const fs::path installed = (fs::path(exeDir) / ".." / installRelative).lexically_normal();
    if (fs::is_directory(installed, ec)) return installed.generic_string();
    if (!buildDir.empty() && fs::equivalent(exeDir, buildDir, ec)) return sourceDir;
    return installed.generic_string();
}

std::string executableDir(const char* argv0) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.parent_path().generic_string();
    if (!argv0) return "";
    const fs::path given = fs::absolute(argv0, ec);
    return ec ? "" : given.parent_path().generic_string();
}

}  // namespace app
