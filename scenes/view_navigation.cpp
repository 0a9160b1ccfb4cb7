#include "scenes/view_navigation.h"

#include "scenes/Zoom_Touch.h"

#include "state/Global.h"
#include "state/condition.h"
#include "state/scene_util.h"
#include "state/whole_number.h"

namespace game {

void close_view(Global& g) {
    g.Play_Sound("Clk_snd");
    eng::GameObject zc = g.zoom_container;
    const std::string bg = "Bg" + std::to_string(Global::current_bg);
    if (Global::inner_open) {
        if (Global::zoom) {
            game::show(zc.find("zoom" + std::to_string(Global::current_zoom)));
        } else {
            game::show(g.canvas("Menu"));
            game::show(g.canvas(bg));
            game::hide(zc.find("bg"));
            game::hide(zc.find("zoom_close"));
        }
        if (Global::current_inner_box) game::show(Global::current_inner_box);
        game::hide(zc.find("ibg"));
        game::hide(zc.find("inner" + std::to_string(Global::current_inner_num)));
        Global::inner_open = false;
    } else {
        Global::zoom = false;
        game::show(g.canvas("Menu"));
        game::show(g.canvas(bg));
        game::hide(zc.find("bg"));
        game::hide(zc.find("zoom_close"));
        game::hide(zc.find("zoom" + std::to_string(Global::current_zoom)));
    }
    game::hide(zc.find("ibg"));
}

int inner_view_for_item(int item) {
    for (int k = 1; k < static_cast<int>(Global::inner_arr.size()); ++k) {
        const Global::InnerList* list = Global::inner_arr[static_cast<size_t>(k)];
        if (!list || list->empty()) continue;
        if (game::readWholeNumber(list->front(), game::kTypedNumber) == item) return k;
    }
    return 0;
}

void open_inner_view(Global& g, int k, eng::GameObject box) {
    if (k < 1 || k >= static_cast<int>(Global::inner_arr.size()) || !Global::inner_arr[static_cast<size_t>(k)]) return;
    const Global::InnerList& list = *Global::inner_arr[static_cast<size_t>(k)];
    // Saved at once, as a zoom trigger's seen flags are: a clue read in a container is not lost
    // when the game ends before the next save.
    for (size_t i = 1; i < list.size(); ++i)
        game::setSeenFlags(g.engine(), list[i], "inner" + std::to_string(k), [&g] { g.SaveGame(); });
    Global::current_inner_num = k;
    game::hide(box);
    Global::inner_open = true;
    Global::current_inner_box = box;
    eng::GameObject zc = g.zoom_container;
    if (Global::current_zoom != 0) game::hide(zc.find("zoom" + std::to_string(Global::current_zoom)));
    game::hide(g.canvas("Bg" + std::to_string(Global::current_bg)));
    game::hide(g.canvas("inventory/left_arw"));
    game::hide(g.canvas("inventory/right_arw"));
    game::show(zc.find("zoom_close"));
    game::show(zc.find("ibg"));
    game::show(zc.find("inner" + std::to_string(k)));
}

}  // namespace game

namespace {

// The hot spot under `node` that opens zoom view `zoom`.
Zoom_Touch* trigger_for(eng::GameObject node, int zoom) {
    if (Zoom_Touch* z = node.get<Zoom_Touch>(); z && z->opened_view() == zoom) return z;
    for (int i = 0; i < node.childCount(); ++i)
        if (Zoom_Touch* z = trigger_for(node.child(i), zoom)) return z;
    return nullptr;
}

}  // namespace

namespace game {

std::string go_to_room(Global& g, int room, int zoom) {
    const eng::GameObject target = g.canvas("Bg" + std::to_string(room));
    if (!target) return "no room " + std::to_string(room) + " (no object Bg" + std::to_string(room) + " under the canvas)";
    Zoom_Touch* trigger = zoom != 0 ? trigger_for(target, zoom) : nullptr;
    eng::GameObject zc = g.zoom_container;
    if (zoom != 0 && (!trigger || !zc.find("zoom" + std::to_string(zoom))))
        return "no zoom view " + std::to_string(zoom) + " opened from room " + std::to_string(room);

    eng::GameObject title = g.canvas("Title");
    const bool fromTitle = title.activeInHierarchy();
    if (Global::inner_open) {
        if (Global::current_inner_box) game::show(Global::current_inner_box);
        game::hide(zc.find("ibg"));
        game::hide(zc.find("inner" + std::to_string(Global::current_inner_num)));
        Global::inner_open = false;
    }
    if (Global::zoom) {
        game::hide(zc.find("zoom" + std::to_string(Global::current_zoom)));
        Global::zoom = false;
    }
    game::hide(zc.find("bg"));
    game::hide(zc.find("zoom_close"));
    game::hide(title);
    for (const char* path : {"Menu", "black", "inventory", "inventory/Boxes"}) game::show(g.canvas(path));
    game::hide(g.canvas("Bg" + std::to_string(Global::current_bg)));
    Global::current_bg = room;
    game::show(target);
    if (fromTitle) g.Play_Sound("Bg_snd");
    if (trigger) trigger->open_view(g);
    return "";
}

}  // namespace game
