// The settings menu: its button "setting_btn" slides the menu in and out (the menu's local x
// from menu_closed_x to menu_open_x in 0.3 s, Global::menu_open while it is out) and shows
// its entries; the entries, only while the menu is open, are the walkthrough (on the web
// page and the phone), the music and the sound effects switches. Like the generic buttons
// (Click_fun) they act on release, close the input gate for a moment and save after every
// accepted release.
#pragma once

#include "platform/class_wide.h"
#include "platform/field_table.h"

class Menu_Script : public eng::Component {
    ENG_COMPONENT(Menu_Script)
public:
    static constexpr float menu_closed_x = 639, menu_open_x = 256;  // local x of "Menu"
    static inline eng::ClassWide<eng::Vec3> temp_scale;
    static inline eng::ClassWide<int> clk_enab{0};

    void onPointerDown(const eng::PointerEvent&) override;
    void onPointerUp(const eng::PointerEvent&) override;
    void clk_enab_fun();
    void menu_closed();
};
