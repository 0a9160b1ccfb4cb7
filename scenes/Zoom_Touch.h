// A hot spot in a room view that opens zoom view n ("zoom" + n under the zoom container),
// and the after-solve step that puzzles call when the view's puzzle is solved.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/class_wide.h"
#include "platform/field_table.h"

class Global;

class Zoom_Touch : public eng::Component {
    ENG_COMPONENT(Zoom_Touch)
public:
    std::string seen_true;
    std::string zoom_end_conditions;
    float char_scale = 0;
    float hide_show_time = 0;
    bool quick_object_show = false;
    std::vector<eng::GameObject> hide_arr, show_arr;
    int zoom_num = 0;
    bool solved_zoom = false;

    static inline eng::ClassWide<float> zoombg_scaleX{0};
    static inline eng::ClassWide<eng::GameObject> current_zoom_mc;

    void onStart() override;
    void onPointerEnter(const eng::PointerEvent&) override;
    void onPointerExit(const eng::PointerEvent&) override;
    void onPointerUp(const eng::PointerEvent&) override;

    void condition_fun();
    void hide_show_fun();
    void hide_show_time_fun();
    // The finale when this trigger's view was the final one (char_scale not 0): scheduled
    // 3 s after the after-solve step; the end screen follows 2 s later.
    void game_complete_fun();
    void congrts_page();

    // The naming rule of a hot spot: four characters, then the number of the view it opens
    // ("clok12" opens view 12); none when `name` has none.
    static std::optional<int> view_number(std::string_view name);

    // Closing the open inner view or zoom view (the zoom close button).
    static void close_view(Global& g);
    // The inner view that the inventory object `item` opens: the first non-empty list k of
    // Global.inner_arr whose first entry is that number; 0 when it opens none.
    static int inner_view_for_item(int item);
    // Opens inner view k over whatever is on screen for the pressed inventory object `box`:
    // sets the list's seen flags, hides the box, the room (or zoom view), the menu and arrows.
    // The press handler calls it only while no inner view is open.
    static void open_inner_view(Global& g, int k, eng::GameObject box);

private:
    void set_cursor(size_t index);
};

// Fills Global's inner-view lists from its strings when it first becomes active.
class Container_Zoom : public eng::Component {
    ENG_COMPONENT(Container_Zoom)
public:
    std::string inner1, inner2, inner3, inner4, inner5, inner6, inner7, inner8, inner9, inner10;
    void onStart() override;
};
