// The class-wide fields of Global and their program-start values, set in one place:
// resetStatics runs once during static initialisation and again whenever tests ask.
#include "state/Global.h"

#include "platform/engine.h"

std::vector<bool> Global::hit_arr, Global::obj_arr, Global::obj_eff_arr1, Global::seen_arr, Global::code_arr,
    Global::door_arr;
save::ArrayList Global::inv_arr;
bool Global::resume;
int Global::current_bg, Global::left_bg_num, Global::right_bg_num;
bool Global::zoom;
int Global::current_zoom;
bool Global::inner_open;
int Global::current_inner_num;
eng::GameObject Global::current_inner_box;
bool Global::menu_open, Global::mouse_enabled, Global::i_box_move, Global::ibox_moving;
int Global::tween_val, Global::remove_iobj;
bool Global::vfx_sound;
int Global::Score;
float Global::ss_scale, Global::screen_fit;
eng::Vec3 Global::ibox_pos;
std::string Global::game_name, Global::website_name;
Global::InnerList Global::inner1, Global::inner2, Global::inner3, Global::inner4, Global::inner5, Global::inner6,
    Global::inner7, Global::inner8, Global::inner9, Global::inner10;
std::array<Global::InnerList*, 11> Global::inner_arr;
std::string Global::current_version;
bool Global::ad_json, Global::ad_alert_val;

namespace {
// The maker's own portal domain: where the web build is hosted unless the page says otherwise.
constexpr const char* kMakerPortalDomain = "tarvobrennock.example";
}  // namespace

void Global::resetStatics() {
    applySaveData(SaveData::initial());  // flag arrays, inv_arr, resume
    current_bg = 1;
    left_bg_num = 0;
    right_bg_num = 0;
    zoom = false;
    current_zoom = 1;
    inner_open = false;
    current_inner_num = 0;
    current_inner_box = {};
    menu_open = false;
    mouse_enabled = true;
    i_box_move = true;
    ibox_moving = true;
    tween_val = 0;
    remove_iobj = 0;
    vfx_sound = true;
    Score = 500;
    ss_scale = 1.0f;
    screen_fit = 0.01f;
    ibox_pos = {0, 0, 0};
    game_name = "Tarvo_Brennock_Escape_Game";
    current_version = "Current version 0.0.21";
    website_name = kMakerPortalDomain;
    ad_json = false;
    ad_alert_val = false;
    for (InnerList* l : {&inner1, &inner2, &inner3, &inner4, &inner5, &inner6, &inner7, &inner8, &inner9, &inner10})
        l->clear();
    inner_arr = {nullptr, &inner1, &inner2, &inner3, &inner4, &inner5, &inner6, &inner7, &inner8, &inner9, &inner10};
}

Global::SaveData Global::saveData() {
    return {hit_arr, obj_eff_arr1, obj_arr, seen_arr, code_arr, door_arr, inv_arr, resume};
}

void Global::applySaveData(SaveData d) {
    hit_arr = std::move(d.hit_arr);
    obj_eff_arr1 = std::move(d.obj_eff_arr1);
    obj_arr = std::move(d.obj_arr);
    seen_arr = std::move(d.seen_arr);
    code_arr = std::move(d.code_arr);
    door_arr = std::move(d.door_arr);
    inv_arr = std::move(d.inv_arr);
    resume = d.resume;
}

namespace {
// Program start: the definitions above are initialised before this line runs.
const bool kStaticsReady = (Global::resetStatics(), eng::registerStaticsReset(&Global::resetStatics), true);
}  // namespace
