// How the game shows itself beyond its objects: the window's (page's) title, the
// instructions' wording on touch screens, a short cross-fade when the room changes, a
// quick zoom of a zoom or inner view out of what opened it, with its sound, and the room
// dimmed behind the open settings menu. It watches the game's state every frame and only
// draws and sounds: object states, timings and input gates are the game's as ever. Each
// effect is turned off in the scene by a time of 0 (or no dimmer object).
#pragma once

#include <string>

#include "platform/field_table.h"

class Screen_Script : public eng::Component {
    ENG_COMPONENT(Screen_Script)
public:
    eng::TextKey title;             // the window's and the page's title
    eng::TextKey touch_instruction;  // the instructions on a touch screen and the phone
    float room_fade = 0.2f;         // seconds of the cross-fade between rooms; 0 = none
    float zoom_in = 0.18f;          // seconds of a view's zoom out of its hot spot; 0 = none
    std::string zoom_sound;         // played as a view opens (with the zoom); empty = none
    int zoom_back = 30, zoom_front = 45;  // the sorting orders of the views (they zoom)
    eng::GameObject menu_dim;       // a dark picture over the room, shown as the menu slides in
    float dim_alpha = 0.45f;        // its alpha with the menu open

    void onStart() override;
    void onUpdate() override;

    // The phone flavour and touch screens tap; the desktop and the web with a mouse click.
    static bool touch_screen(eng::Engine& engine);

private:
    void dim_behind_menu();
    int last_room_ = 0;
    bool last_zoom_ = false, last_inner_ = false;
};
