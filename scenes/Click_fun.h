// Generic buttons and the settings menu. Both act on release, close the input gate for a
// moment after an action and save after every accepted release. The links open
// their addresses through game::openInNewTab (services/web_links.h).
#pragma once

#include "platform/class_wide.h"
#include "platform/field_table.h"
#include "scenes/WheelLock.h"

class Global;

class Click_fun : public eng::Component {
    ENG_COMPONENT(Click_fun)
public:
    eng::Vec3 temp_scale;
    // 0 idle, 1 a press waits for its release (one button at a time).
    static inline eng::ClassWide<int> clk_enable{0};

    void onPointerDown(const eng::PointerEvent&) override;
    void onPointerUp(const eng::PointerEvent&) override;
    void clk_enab_fun();

private:
    void dispatch(Global& g);
};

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
