#include "platform/sdl/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace eng::desktop {

namespace fs = std::filesystem;

std::string resolveDataDir(const std::string& explicitDir, const std::string& appName, const char* xdgDataHome,
                           const char* home) {
    if (!explicitDir.empty()) return explicitDir;
    fs::path base;
    if (xdgDataHome && xdgDataHome[0] == '/') {
        base = xdgDataHome;
    } else if (home && home[0]) {
        base = fs::path(home) / ".local" / "share";
    } else {
        base = ".";  // no home at all: beside the working directory rather than nowhere
    }
    return (base / appName).lexically_normal().string();
}

std::string dataDirFromEnvironment(const std::string& explicitDir, const std::string& appName) {
    const char* home = std::getenv("HOME");
    std::string fromPasswd;
    if (!home || !home[0]) {
        struct passwd entry {};
        struct passwd* found = nullptr;
        std::vector<char> buffer(16384);
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
            fromPasswd = found->pw_dir;
        home = fromPasswd.c_str();
    }
    return resolveDataDir(explicitDir, appName, std::getenv("XDG_DATA_HOME"), home);
}

bool ensureDir(const std::string& dir, std::string* error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!ec && fs::is_directory(dir, ec)) return true;
    if (error) *error = "cannot create the data folder " + dir + (ec ? ": " + ec.message() : "");
    return false;
}

}  // namespace eng::desktop
