#include "platform/sdl/system_languages.h"

#include <SDL.h>

#include <cstdlib>

namespace eng::desktop {

std::vector<std::string> languagesFromEnvironment(const std::function<const char*(const char*)>& get) {
    std::vector<std::string> out;
    const auto named = [](std::string_view v) {
        v = v.substr(0, v.find_first_of(".@"));
        return !v.empty() && v != "C" && v != "POSIX";
    };
    // As gettext: LANGUAGE counts only when the locale itself is not "C".
    std::string locale;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = get(var); v && *v) {
            locale = v;
            break;
        }
    if (const char* list = get("LANGUAGE"); list && *list && named(locale)) {
        std::string_view rest = list;
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            const std::string_view one = rest.substr(0, colon);
            if (named(one)) out.emplace_back(one);
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    if (named(locale)) out.push_back(locale);
    return out;
}

std::vector<std::string> systemLanguages() {
    std::vector<std::string> out;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        for (const SDL_Locale* l = locales; l->language; ++l)
            out.push_back(std::string(l->language) + (l->country ? std::string("-") + l->country : std::string()));
        SDL_free(locales);
    }
    if (out.empty()) out = languagesFromEnvironment([](const char* name) { return std::getenv(name); });
    return out;
}

}  // namespace eng::desktop
