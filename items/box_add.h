// The inventory box: the column of slots under Global.Boxes, one per Global.inv_arr entry
// in the same order, newest on top. Built from the saved list at its first update; a
// collection adds a slot with a short animation, a used object's slot is taken out and the
// gap closed. Global's up_arw_fun / down_arw_fun scroll the column.
//
// A slot is a copy of the slot template Global.iBox showing one of its pictures: the child
// named by the item's number ("0" is the empty look). The flight object Global.tween_mc
// names its pictures the same way, so numbers may have gaps. Each slot is named "slot" and
// its item's number ("slot7"; the empty ones "slot0"), so that scripts can find them.
//
// Layout: slot k of n rests at local (0, -(n-1-k) * 1.21, 0). While an add is under way
// (between add_btn and add_fun) the top place is kept for the slot that is coming.
#pragma once

#include "platform/class_wide.h"
#include "platform/field_table.h"
#include "state/Global.h"

class box_add : public eng::Component, public InventorySlots {
    ENG_COMPONENT(box_add)
public:
    static constexpr float kPitch = Global::kSlotPitch;  // local y between two slots

    static inline eng::ClassWide<float> init_box_pos{0};  // rest y of the column

    void onStart() override;  // builds the column

    // After a collection (the number is already appended): make room, show the slot 0.7 s
    // later, open input 0.3 s after that.
    void add_btn1();
    void add_btn();
    void add_fun();
    void clk_enab_fun();

    // Takes one slot out (it goes at the end of the frame) and lifts the older slots below it
    // by one place. Called while its entry is still in inv_arr.
    void i_remove(eng::GameObject slot) override;

    // The picture child named by `number` in a slot or the flight object (none if missing).
    static eng::GameObject picture(eng::GameObject holder, int number);
    // Gives a shown picture its trigger collider (0.5 by 0.5 in the slot's units) if it has none.
    static void give_trigger(eng::GameObject picture);

private:
    eng::GameObject make_slot(Global& g, int item, float y);
    // The slots that stay (none awaiting destruction), in order.
    std::vector<eng::GameObject> slots(eng::GameObject except = {}) const;
    void move_to_rest(eng::GameObject slot, int index, int count, float seconds);

    int pending_adds_ = 0;  // adds between add_btn and add_fun
};
