// The desktop's persistent data folder: an explicit folder if given, else
// $XDG_DATA_HOME/<app>, else $HOME/.local/share/<app> (the XDG base-directory rules: a
// relative or empty XDG_DATA_HOME is ignored).
#pragma once

#include <string>

namespace eng::desktop {

// Pure: the folder from the given values (null or empty when unset).
std::string resolveDataDir(const std::string& explicitDir, const std::string& appName, const char* xdgDataHome,
                           const char* home);

// The folder from this process's environment (HOME falling back to the password entry).
std::string dataDirFromEnvironment(const std::string& explicitDir, const std::string& appName);

// Creates the folder and its parents; false (and `error`) when that fails.
bool ensureDir(const std::string& dir, std::string* error = nullptr);

}  // namespace eng::desktop
