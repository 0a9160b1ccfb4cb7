// The inventory column's scroll buttons: one pitch of the column per press, refused at
// either end and while a step is under way.
#include "platform/engine.h"
#include "state/Global.h"

void Global::down_arw_fun() {
    if (!i_box_move || Boxes.childCount() == 0) return;
    // The oldest (lowest) slot is already above the button: nothing more below.
    if (canvas("inventory/i_btn/ipanel_down").position().y < Boxes.child(0).position().y) return;
    i_box_move = false;
    engine().tweens().moveLocalY(Boxes, Boxes.localPosition().y + kSlotPitch, 0.5f);
    invoke("i_box_move_enab_fun", 0.6f);
}

void Global::up_arw_fun() {
    if (!i_box_move || Boxes.childCount() == 0) return;
    // The newest (top) slot is already below the button: nothing more above.
    if (canvas("inventory/i_btn/ipanel_up").position().y > Boxes.child(Boxes.childCount() - 1).position().y) return;
    i_box_move = false;
    engine().tweens().moveLocalY(Boxes, Boxes.localPosition().y - kSlotPitch, 0.5f);
    invoke("i_box_move_enab_fun", 0.6f);
}

void Global::i_box_move_enab_fun() { i_box_move = true; }
