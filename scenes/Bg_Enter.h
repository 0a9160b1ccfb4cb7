// A room view: aims the two arrows of the inventory bar at its neighbours, marks its clues
// as seen on its first showing and saves whenever it is shown.
#pragma once

#include <string>

#include "platform/field_table.h"

class Global;

class Bg_Enter : public eng::Component {
    ENG_COMPONENT(Bg_Enter)
public:
    int left_bg_num = 0;
    int right_bg_num = 0;
    int left_bg_rot = 180;
    int right_bg_rot = 0;
    std::string seen_true;

    static eng::GameObject left_arw, right_arw;
    static eng::ComponentRef<::Global> Global;

    void onEnable() override;
    void onStart() override;
    void onUpdate() override;

    static void reset_statics();
};

class Bgmove : public eng::Component {
    ENG_COMPONENT(Bgmove)
public:
    static int bgmove_enable;  // 0 idle, 1 pressed, 2 room change in progress
    static eng::Vec3 temp_bgscale;
    static eng::ComponentRef<::Global> Global;

    void onStart() override;
    void onPointerDown(const eng::PointerEvent&) override;
    void onPointerUp(const eng::PointerEvent&) override;
    void clk_enab_fun();

    static void reset_statics();

private:
    int target_room() const;
};
