// The language the game shows, as the player chose it in the settings menu: the menu's
// "Language" entry shows the next language the game has a table for (in the order of
// their tags) at once, says its name in the caption, and keeps the choice in the settings file beside the save
// (state/settings_file.h). At start-up the kept choice is shown, unless a language was
// asked for from outside (--lang, the web page's lang parameter), which wins for the run.
// Without a kept choice the game shows the system's language (platform/texts.h).
#pragma once

class Global;

namespace game {

void apply_saved_language(Global& g);
void next_language(Global& g);

}  // namespace game
