// Starting the game somewhere else than its title page, for authors: with a given saved
// state (`--state FILE`, a reload keeping the running game's) and in a given room and view
// (`--room N`, `goto room N`, the test mode's room picker, a reload).
//
// What the next start resumes and where it opens is set before the scene starts: Global's
// start-up resumes `saved` instead of the save file (and writes it there, as play saves),
// so every component starts from those flags as after resuming a save; the first frame then
// opens the room and view (scenes/view_navigation.h: game::go_to_room). Once used, it is
// gone; eng::resetAllStatics() clears it too.
#pragma once

#include <optional>

#include "platform/class_wide.h"
#include "state/savefile/save_data.h"

class Global;

namespace game {

struct PlayStart {
    std::optional<save::SaveData> saved;  // none: the save file, as always
    int room = 0;                         // 0: the title page; n: room view "Bg" + n
    int zoom = 0;                         // with a room: zoom view n open over it (0: none)
};

// Where the running game is: its saved state, the room shown and the zoom view open (0 when
// the title page or no view is shown).
PlayStart current_play(Global& g);

// The start that the next scene start makes; read (and cleared) by Global's start-up and
// its first frame.
PlayStart& next_start();

}  // namespace game
