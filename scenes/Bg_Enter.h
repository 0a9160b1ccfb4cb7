// A room view: aims the two arrows of the inventory bar at its neighbours, marks its clues
// as seen on its first showing and saves whenever it is shown. When a zoom or inner view
// opens over it (the view's flag is set before the room is hidden), it has the screen
// capture take the room as it is on screen: the capture is taken then, not every frame.
#pragma once

#include <string>

#include "platform/class_wide.h"
#include "platform/field_table.h"

class Bg_Enter : public eng::Component {
    ENG_COMPONENT(Bg_Enter)
public:
    int left_bg_num = 0;
    int right_bg_num = 0;
    int left_bg_rot = 180;
    int right_bg_rot = 0;
    std::string seen_true;

    static inline eng::ClassWide<eng::GameObject> left_arw, right_arw;

    void onEnable() override;
    void onStart() override;
    void onDisable() override;
};

class Bgmove : public eng::Component {
    ENG_COMPONENT(Bgmove)
public:
    static inline eng::ClassWide<int> bgmove_enable{0};  // 0 idle, 1 pressed, 2 room change in progress
    static inline eng::ClassWide<eng::Vec3> temp_bgscale;

    void onStart() override;
    void onPointerDown(const eng::PointerEvent&) override;
    void onPointerUp(const eng::PointerEvent&) override;
    void clk_enab_fun();

private:
    int target_room() const;
};
