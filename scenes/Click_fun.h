// The generic buttons, told apart by their object's name: the inventory panel's arrows, the
// zoom close button, share, the web and store links, the walkthrough and the sound switch;
// a button whose parent is a WheelLock is one of its wheels and goes to the lock. A button
// acts on release, closes the input gate for a moment after an action and saves after every
// accepted release. The links open their addresses through game::openInNewTab
// (services/web_links.h). The settings menu's buttons are Menu_Script (scenes/Menu_Script.h).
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
