// A room view: aims the two arrows of the inventory bar at its neighbours, marks its clues
// as seen on its first showing and saves whenever it is shown.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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
    void onUpdate() override;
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

    // The naming rule of a direct link: three characters, then the room number ("stp6" leads
    // to room 6); none when `name` has none. The two arrows are named "left_arw" and "right_arw".
    static std::optional<int> link_room(std::string_view name);
    static bool is_arrow(std::string_view name) { return name == "left_arw" || name == "right_arw"; }

private:
    int target_room() const;
};
