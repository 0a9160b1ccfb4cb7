// The player's languages as the desktop system gives them, most wanted first ("de-AT", "fr"):
// SDL's preferred locales, else the environment as gettext reads it (LANGUAGE, a list by
// colons, then LC_ALL, LC_MESSAGES, LANG; "C" and "POSIX" name no language).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng::desktop {

std::vector<std::string> systemLanguages();

// The environment's part, from `get` (getenv, or a test's table).
std::vector<std::string> languagesFromEnvironment(const std::function<const char*(const char*)>& get);

}  // namespace eng::desktop
