/*
 * Snapshots the running game as a PlayStart and hands out one shared pending start by reference.
 */
#include "state/play_start.h"

#include "platform/object.h"
#include "state/Global.h"

namespace game {

namespace {
eng::ClassWide<PlayStart> pending;
}  // namespace

PlayStart current_play(Global& g) {
    PlayStart p;
    p.saved = Global::saveData();
    // An active title canvas gives 0, even with current_bg at 7.
    p.room = g.canvas("Title").activeInHierarchy() ? 0 : Global::current_bg;
    p.zoom = Global::zoom ? Global::current_zoom : 0;
    return p;
}

PlayStart& next_start() { return pending; }

}  // namespace game
