// The settings menu: its button "setting_btn" slides the menu in and out (the menu's local x
// from menu_closed_x to menu_open_x in 0.3 s, Global::menu_open while it is out) and shows
// its entries; the entries, only while the menu is open, are the hints (every build, in the
// rooms and in the views: the menu stays out while a view is open), the sound effects and the
// music switches, the language (scenes/languages.h: the next one at each press, its name on
// the entry) and the walkthrough (on the web page and the phone, where the menu opens
// further so that its sixth entry shows). Like the generic buttons
// (Click_fun) they act on release, close the input gate for a moment and save after every
// accepted release.
#pragma once

#include "platform/class_wide.h"
#include "platform/field_table.h"
#include "platform/types.h"

class Hint_Panel;

class Menu_Script : public eng::Component {
    ENG_COMPONENT(Menu_Script)
public:
    static constexpr float menu_closed_x = 639, menu_open_x = 146;  // local x of "Menu"
    static constexpr float menu_open_x_walkthrough = 36;              // with the walkthrough entry
    static float open_x(eng::PlatformKind platform);
    static bool has_walkthrough(eng::PlatformKind platform);
    static inline eng::ClassWide<eng::Vec3> temp_scale;
    static inline eng::ClassWide<int> clk_enab{0};

    eng::ComponentRef<Hint_Panel> hint_panel;  // on the hint entry: the panel it opens

    void onPointerDown(const eng::PointerEvent&) override;
    void onPointerUp(const eng::PointerEvent&) override;
    void clk_enab_fun();
    void menu_closed();
};
