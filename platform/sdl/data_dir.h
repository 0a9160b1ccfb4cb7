// The desktop's persistent data folder: an explicit folder if given, else
// $XDG_DATA_HOME/<app>, else $HOME/.local/share/<app> (the XDG base-directory rules: a
// relative or empty XDG_DATA_HOME is ignored).
// The cache folder (pictures kept between runs, raster_store.h) follows the same rules with
// $ESCAPE_CACHE_DIR first, then $XDG_CACHE_HOME/<app>, else $HOME/.cache/<app>.
#pragma once

#include <string>

namespace eng::desktop {

// Pure: the folder from the given values (null or empty when unset).
std::string resolveDataDir(const std::string& explicitDir, const std::string& appName, const char* xdgDataHome,
                           const char* home);

// The folder from this process's environment (HOME falling back to the password entry).
std::string dataDirFromEnvironment(const std::string& explicitDir, const std::string& appName);

// Pure: the cache folder from the given values (null or empty when unset).
std::string resolveCacheDir(const std::string& explicitDir, const std::string& appName, const char* fromEnvironment,
                            const char* xdgCacheHome, const char* home);
std::string cacheDirFromEnvironment(const std::string& explicitDir, const std::string& appName);

// Creates the folder and its parents; false (and `error`) when that fails.
bool ensureDir(const std::string& dir, std::string* error = nullptr);

}  // namespace eng::desktop
