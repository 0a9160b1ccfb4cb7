// A hot spot in a room view that opens zoom view n ("zoom" + n under the zoom container),
// and the after-solve step that puzzles call when the view's puzzle is solved: the view
// closes, the hot spot shows its solved look and, on the final view, the finale follows.
// Closing a view by its button and the inner views are scenes/view_navigation.h; the
// inner-view lists are filled by Container_Zoom (scenes/Container_Zoom.h).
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

    // The zoom view it opens: zoom_num, or else the number in its name.
    int opened_view() const;
    // Opens its zoom view over the room, as a press does once the seen flags and the end
    // conditions have been looked at.
    void open_view(Global& g);

    void condition_fun();    // solved_zoom: zoom_end_conditions hold (the view stays shut)
    void hide_show_fun();    // the after-solve step, on Global's Zoom_Touch: closes the view
    // Its part on the trigger `t` alone (solved look, collider off, finale when final),
    // with the open effect when `effect`; a puzzle solved after the player left its view
    // runs only this, so the view now open stays as it is.
    static void solve_trigger(Global& g, eng::GameObject t, bool effect);
    void hide_show_time_fun();  // hide_show_time later, on the solved trigger: its solved look
    // The finale when this trigger's view was the final one (char_scale not 0): scheduled
    // 3 s after the after-solve step; the end screen follows 2 s later.
    void game_complete_fun();
    void congrts_page();

    // The naming rule of a hot spot: four characters, then the number of the view it opens
    // ("clok12" opens view 12); none when `name` has none.
    static std::optional<int> view_number(std::string_view name);

private:
    void set_cursor(size_t index);
};
