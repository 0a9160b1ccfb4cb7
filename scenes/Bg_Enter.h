// A room view: aims the two arrows of the inventory bar at its neighbours, marks its clues
// as seen on its first showing and saves whenever it is shown. When a zoom or inner view
// opens over it (the view's flag is set before the room is hidden), it has the screen
// capture take the room as it is on screen: the capture is taken then, not every frame.
// The arrows themselves, and the direct links between rooms, are Bgmove (scenes/Bgmove.h).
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
    int left_bg_rot = 0;  // the left arrow's picture is drawn pointing left already
    int right_bg_rot = 0;
    std::string seen_true;

    static inline eng::ClassWide<eng::GameObject> left_arw, right_arw;

    void onEnable() override;
    void onStart() override;
    void onDisable() override;
};
