#include "scenes/scenes_area.h"

#include "scenes/AudioManager.h"
#include "scenes/Bg_Enter.h"
#include "scenes/Bgmove.h"
#include "scenes/Click_fun.h"
#include "scenes/Container_Zoom.h"
#include "scenes/Custom_Script.h"
#include "scenes/Hints.h"
#include "scenes/Menu_Script.h"
#include "scenes/Press_Look.h"
#include "scenes/Screen_Script.h"
#include "scenes/Title.h"
#include "scenes/Zoom_Touch.h"
#include "state/Global.h"

void register_scenes(eng::ComponentRegistry& registry) {
    for (const eng::ComponentType* t : {
             &AudioManager::Type(), &Custom_Script::Type(), &Press_Look::Type(), &Screen_Script::Type(), &Title::Type(), &Bg_Enter::Type(), &Bgmove::Type(),
             &Zoom_Touch::Type(), &Container_Zoom::Type(), &Click_fun::Type(), &Menu_Script::Type(),
             &Hints::Type(), &Hint_Panel::Type()})
        registry.add(*t);
    Global::addPart({.area = "scenes",
                     .ops = {{"mouse_enab_fun", &Global::mouse_enab_fun, "opens the input gate again (scheduled 0.2 or 0.3 s after an action)"},
                             {"box_change_fun", &Global::box_change_fun, "gives the inventory box one of Custom_Script's skins at random"},
                             {"testing_disable", &Global::testing_disable, "turns the developer test mode off: hides the test button and the overlay"},
                             {"i_box_move_enab_fun", &Global::i_box_move_enab_fun, "ends an inventory scroll step: the column may scroll again"},
                             {"caption_hide", &Global::caption_hide, "hides the caption plate (scheduled 2.5 s after the newest caption)"}},
                     .onStart = &Global::start_up,
                     .onUpdate = &Global::frame_step});
}
