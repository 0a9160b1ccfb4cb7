#include "scenes/Custom_Script.h"

#include "platform/engine.h"

const eng::ComponentType& Custom_Script::Type() {
    static const eng::ComponentType t = eng::describe<Custom_Script>("Custom_Script")
        .about("Holder of the inventory box skins, the cursors and the particle effects.")
        .field("box_sprite1", &Custom_Script::box_sprite1, "a skin of the inventory box; start-up picks one of the six at random")
        .field("box_sprite2", &Custom_Script::box_sprite2, "a skin of the inventory box; start-up picks one of the six at random")
        .field("box_sprite3", &Custom_Script::box_sprite3, "a skin of the inventory box; start-up picks one of the six at random")
        .field("box_sprite4", &Custom_Script::box_sprite4, "a skin of the inventory box; start-up picks one of the six at random")
        .field("box_sprite5", &Custom_Script::box_sprite5, "a skin of the inventory box; start-up picks one of the six at random")
        .field("box_sprite6", &Custom_Script::box_sprite6, "a skin of the inventory box; start-up picks one of the six at random")
        .field("cursor_arr", &Custom_Script::cursor_arr, "cursor pictures: 0 normal, 1 over a hot spot that opens a view, 2 over a button")
        .field("cursorMode", &Custom_Script::cursorMode, "kept for the scene data; the engine has one cursor mode")
        .field("hotSpot", &Custom_Script::hotSpot, "the point of a cursor picture that points (for cursors without a hotSpot_arr entry)")
        .field("hotSpot_arr", &Custom_Script::hotSpot_arr, "the pointing point of each cursor picture in turn")
        .field("hit_eff", &Custom_Script::hit_eff, "a particle effect played at a target that took an item")
        .field("open_eff", &Custom_Script::open_eff, "a particle effect played at a hot spot or door that opened")
        .field("obj_col_eff", &Custom_Script::obj_col_eff, "a particle effect played at a collected item");
    return t;
}

void Custom_Script::set_cursor(size_t index) {
    if (index < cursor_arr.size())
        engine().setCursor(cursor_arr[index], index < hotSpot_arr.size() ? hotSpot_arr[index] : hotSpot);
}
