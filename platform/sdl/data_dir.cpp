#include "platform/sdl/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace eng::desktop {

namespace fs = std::filesystem;

namespace {

// $XDG_<kind>_HOME/<app>, else <home>/<fallback>/<app>.
std::string underBase(const std::string& appName, const char* xdgHome, const char* home, const fs::path& fallback) {
    fs::path base;
    if (xdgHome && xdgHome[0] == '/') {
        base = xdgHome;
    } else if (home && home[0]) {
        base = fs::path(home) / fallback;
    } else {
        base = ".";  // no home at all: beside the working directory rather than nowhere
    }
    return (base / appName).lexically_normal().string();
}

std::string homeFromEnvironment() {
    const char* home = std::getenv("HOME");
    if (home && home[0]) return home;
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

}  // namespace

std::string resolveDataDir(const std::string& explicitDir, const std::string& appName, const char* xdgDataHome,
                           const char* home) {
    if (!explicitDir.empty()) return explicitDir;
    return underBase(appName, xdgDataHome, home, fs::path(".local") / "share");
}

std::string dataDirFromEnvironment(const std::string& explicitDir, const std::string& appName) {
    return resolveDataDir(explicitDir, appName, std::getenv("XDG_DATA_HOME"), homeFromEnvironment().c_str());
}

std::string resolveCacheDir(const std::string& explicitDir, const std::string& appName, const char* fromEnvironment,
                            const char* xdgCacheHome, const char* home) {
    if (!explicitDir.empty()) return explicitDir;
    if (fromEnvironment && fromEnvironment[0]) return fromEnvironment;
    return underBase(appName, xdgCacheHome, home, ".cache");
}

std::string cacheDirFromEnvironment(const std::string& explicitDir, const std::string& appName) {
    return resolveCacheDir(explicitDir, appName, std::getenv("ESCAPE_CACHE_DIR"), std::getenv("XDG_CACHE_HOME"),
                           homeFromEnvironment().c_str());
}

bool ensureDir(const std::string& dir, std::string* error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!ec && fs::is_directory(dir, ec)) return true;
    if (error) *error = "cannot create the data folder " + dir + (ec ? ": " + ec.message() : "");
    return false;
}

}  // namespace eng::desktop
