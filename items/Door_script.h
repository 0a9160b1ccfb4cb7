// Something that opens once when pressed: a door, drawer or lid. Its number (door_val, or
// the name's number after four characters, "door" + n) indexes Global.door_arr, so it stays
// open after a reload. Opening may slide a part (move_clip) to (moveX, moveY), shows the
// open look "object" after Animation_Time and applies the show and hide lists.
//
// Presses are taken whatever Global.mouse_enabled or the menu say; a `zooming` door takes
// them only while a zoom view is open. Children: "panel" (the closed look, may carry an
// animation) and usually "object".
#pragma once

#include <optional>
#include <vector>

#include "platform/field_table.h"

class Door_script : public eng::Component {
    ENG_COMPONENT(Door_script)
public:
    int door_val = 0;          // 0: from the name
    eng::GameObject move_clip;  // the sliding part; none: the door itself
    float moveX = 0, moveY = 0;  // where it slides to; both 0: no slide
    float Animation_Time = 0;
    bool zooming = false;
    int saw_another_hint = 0;  // a seen flag set by a press (0 none)
    bool open_eff = true;
    std::vector<eng::GameObject> hide_arr, show_arr;
    int iobj_remove = 0;  // an inventory object used up by a press (0 none)

    void onStart() override;
    void onPointerDown(const eng::PointerEvent&) override;
    void hide_show_fun();  // the open look

    std::optional<int> number();  // door_val, resolved from the name when 0

private:
    bool slides() const { return moveX != 0 || moveY != 0; }
    eng::GameObject sliding_part() const { return move_clip ? move_clip : gameObject(); }
};
