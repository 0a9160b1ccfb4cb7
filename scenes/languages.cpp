#include "scenes/languages.h"

#include <algorithm>

#include "platform/engine.h"
#include "state/Global.h"
#include "state/settings_file.h"

namespace game {

namespace {

std::string settingsPath(Global& g) { return save::settingsFilePath(g.engine().persistentDataPath(), g.game_name); }

}  // namespace

void apply_saved_language(Global& g) {
    eng::Engine& e = g.engine();
    std::string problem;
    const auto saved = save::readSettings(settingsPath(g), &problem);
    if (!problem.empty()) e.log().write("settings file " + settingsPath(g) + " ignored: " + problem);
    if (!saved || saved->language.empty() || !e.texts().asked().empty()) return;
    const std::vector<std::string> offered = e.texts().languages();
    if (saved->language != eng::kFallbackLanguage &&
        std::find(offered.begin(), offered.end(), saved->language) == offered.end()) {
        e.log().write("the kept language " + saved->language + " has no table");
        return;
    }
    e.requestLanguage(saved->language);
}

void next_language(Global& g) {
    eng::Engine& e = g.engine();
    std::vector<std::string> offered = e.texts().languages();
    if (std::find(offered.begin(), offered.end(), eng::kFallbackLanguage) == offered.end())
        offered.insert(offered.begin(), std::string(eng::kFallbackLanguage));
    if (offered.size() < 2) return;
    const auto at = std::find(offered.begin(), offered.end(), e.texts().language());
    const std::string next = at == offered.end() || at + 1 == offered.end() ? offered.front() : *(at + 1);
    e.requestLanguage(next);
    // The menu's entry shows the language's short tag; its whole name says what was chosen
    // (in that language, once its table is in).
    g.show_caption(eng::TextKey{"language.name"});
    // The choice is kept at once, also while its table is on its way.
    if (const auto why = save::writeSettings(settingsPath(g), {next})) e.log().write("settings not kept: " + *why);
    g.SyncFiles();
}

}  // namespace game
