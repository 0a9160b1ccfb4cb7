// The way from one room view to another: the inventory bar's arrows "left_arw" and
// "right_arw" lead to the neighbours that the shown room's Bg_Enter set, a direct link (three
// letters and the room number: "lnk12") to that room. The release hides the room, shows the next one and plays its sound;
// one press at a time (bgmove_enable), the input gate closed for 0.2 s.
#pragma once

#include <optional>
#include <string_view>

#include "platform/class_wide.h"
#include "platform/field_table.h"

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
