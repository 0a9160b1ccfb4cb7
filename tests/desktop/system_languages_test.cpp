// The desktop's languages from the environment, as gettext reads it, when SDL gives none.
#include <gtest/gtest.h>

#include <map>

#include "platform/sdl/system_languages.h"

namespace {

// LC_ALL beats LC_MESSAGES, which beats LANG. LANGUAGE is a colon-separated list put ahead of that
// locale, but it counts only if the locale is set and is not C or POSIX: "pt_PT:pt:en" with LANG
// en_US.UTF-8 gives four entries, while LANGUAGE alone gives none.
TEST(SystemLanguages, TheEnvironmentAsGettextReadsIt) {
    const struct {
        std::map<std::string, std::string> env;
        std::vector<std::string> languages;
    } cases[] = {
        {{{"LANG", "de_AT.UTF-8"}}, {"de_AT.UTF-8"}},
        {{{"LANG", "de_AT.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, {"fr_FR.UTF-8"}},
        {{{"LANG", "de_AT.UTF-8"}, {"LC_ALL", "es_ES"}, {"LC_MESSAGES", "fr_FR"}}, {"es_ES"}},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "pt_PT:pt:en"}}, {"pt_PT", "pt", "en", "en_US.UTF-8"}},
        {{{"LANG", "C"}, {"LANGUAGE", "de"}}, {}},  // a "C" locale shows no translation
        {{{"LANG", "POSIX"}}, {}},
        {{{"LANGUAGE", "de"}}, {}},
        {{{"LANG", "C.UTF-8"}}, {}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        // Takes the place of getenv, with null for an unset variable, so the real environment has
        // no influence.
        const auto got = eng::desktop::languagesFromEnvironment([&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        std::string seen;
        for (const auto& [k, v] : c.env) seen += k + "=" + v + " ";
        EXPECT_EQ(got, c.languages) << seen;
    }
}

}  // namespace
