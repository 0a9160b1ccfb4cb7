#include "puzzles/puzzles_area.h"

#include "puzzles/Count_Equal_Swap.h"
#include "puzzles/Cube_Escape_pz.h"
#include "puzzles/FindSame.h"
#include "puzzles/NumberLock.h"
#include "puzzles/Swap_All_in_One.h"
#include "puzzles/Swap_Move.h"
#include "puzzles/Swap_Puzzle_No_crop.h"
#include "puzzles/backup_swaps.h"
#include "puzzles/count_puzzle.h"
#include "puzzles/move_puzzle1.h"
#include "puzzles/rot_puzzle.h"
#include "state/Global.h"

void register_puzzles(eng::ComponentRegistry& registry) {
    // The locks and the small puzzles, the swap board's puzzles, the ring puzzle and the
    // block puzzle.
    for (const eng::ComponentType* t :
         {&NumberLock::Type(), &FindSame::Type(), &count_puzzle::Type(), &rot_puzzle::Type(), &Swap_All_in_One::Type(),
          &backup_Swap_Puzzle1::Type(), &backup_empty1::Type(), &backup_swap_empty1::Type(),
          &Swap_Puzzle_No_crop::Type(), &Swap_Move::Type(), &Count_Equal_Swap::Type(), &move_puzzle1::Type(),
          &Cube_Escape_pz::Type()})
        registry.add(*t);
    Global::addPart({.area = "puzzles",
                     .ops = {{"shake_effect", &Global::shake_effect, "shakes the whole picture with the refused-press sound (a refused move)"},
                             {"skip_ad_alert_show", &Global::skip_ad_alert_show, "slides in the notice of what a skip does: a short ad on the web page, at once on the desktop (once per run, never on the phone)"},
                             {"ad_alert_hide", &Global::ad_alert_hide, "takes that notice away (10 s later)"}}});
}
