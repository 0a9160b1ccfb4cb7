// Moving between the room, its zoom views and the inner views: which one is open lives in
// Global (zoom and current_zoom, inner_open, current_inner_num and current_inner_box). A zoom
// view opens from its hot spot (Zoom_Touch); these are the steps that buttons and the
// inventory take. An inner view opens over whatever is on screen, the room or a zoom view,
// and closing it brings that back.
#pragma once

#include <string>

#include "platform/object.h"

class Global;

namespace game {

// The zoom close button: closes the open inner view (back to the zoom view or the room under
// it), or else the open zoom view (back to the room).
void close_view(Global& g);

// The inner view that the inventory object `item` opens: the first non-empty list k of
// Global.inner_arr whose first entry is that number; 0 when it opens none.
int inner_view_for_item(int item);

// Opens inner view k over whatever is on screen for the pressed inventory object `box`:
// sets the list's seen flags (saving after each), hides the box, the room (or zoom view), the
// menu and arrows. The press handler calls it only while no inner view is open; a k with no
// list does nothing.
void open_inner_view(Global& g, int k, eng::GameObject box);

// Puts the player in room `room` ("Bg" + room under the canvas) with zoom view `zoom` open
// over it (0: none), from wherever they are: the title page goes as Resume takes it away
// (the music starts), an open inner or zoom view closes, the room is shown as the arrows
// show one and the view opens as its hot spot opens it (without the hot spot's seen flags
// or end conditions). Returns why it cannot ("no room 9", "no zoom view 3 ...") and then
// changes nothing; "" when done.
std::string go_to_room(Global& g, int room, int zoom = 0);

}  // namespace game
