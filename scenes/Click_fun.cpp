#include "scenes/Click_fun.h"

#include "platform/engine.h"
#include "scenes/view_navigation.h"
#include "state/scene_util.h"
#include "services/EMP_Script.h"
#include "services/web_links.h"
#include "state/Global.h"

const eng::ComponentType& Click_fun::Type() {
    static const eng::ComponentType t = eng::describe<Click_fun>("Click_fun")
        .about("The generic buttons, told apart by their object's name: the inventory arrows, the view close button, share, the web and store links, the walkthrough, the sound switch, and a WheelLock's wheels.").op("clk_enab_fun", &Click_fun::clk_enab_fun, "takes presses again (the shared press gate of the buttons)");
    return t;
}

namespace {
void shrink(eng::Engine& e, eng::GameObject o, eng::Vec3 from) {
    e.tweens().scale(o, {0.9f * from.x, 0.9f * from.y, from.z}, 0.1f);
}
}  // namespace

void Click_fun::onPointerDown(const eng::PointerEvent&) {
    game::show(gameObject().find("glow"));
    if (Global::menu_open) return;
    if (clk_enable != 0 || !Global::mouse_enabled) return;
    temp_scale = gameObject().localScale();
    clk_enable = 1;
    if (!gameObject().parent().get<WheelLock>()) shrink(engine(), gameObject(), temp_scale);
}

void Click_fun::onPointerUp(const eng::PointerEvent&) {
    game::hide(gameObject().find("glow"));
    if (clk_enable != 1 || !Global::mouse_enabled) return;
    Global* g = Global::of(*this);
    if (!g) return;
    Global::mouse_enabled = false;
    if (!gameObject().parent().get<WheelLock>())
        engine().tweens().scale(gameObject(), temp_scale, 0.1f);
    dispatch(*g);
    g->invoke("mouse_enab_fun", 0.2f);
    invoke("clk_enab_fun", 0.2f);
    g->SaveGame();
}

void Click_fun::dispatch(Global& g) {
    eng::GameObject self = gameObject();
    const std::string& name = self.name();
    const eng::PlatformKind platform = engine().platform();
    if (name == "ipanel_down" || name == "ipanel_up") {
        engine().tweens().killAll(self);
        self.setLocalScale({1, 1, 1});
        g.Play_Sound("Clk_snd");
        if (name == "ipanel_down") g.down_arw_fun();
        else g.up_arw_fun();
    } else if (WheelLock* lock = self.parent().get<WheelLock>()) {
        lock->click_fun(self);
    } else if (name == "zoom_close") {
        game::close_view(g);
    } else if (name == "share") {
        g.Play_Sound("Clk_snd");
        if (auto* emp = g.EMP_Script.get()) emp->Share_Game();
    } else if (name == "Web_logo") {
        game::openInNewTab(engine(), g.web_home);
    } else if (name == "Android_link") {
        game::openInNewTab(engine(), g.android);
    } else if (name == "Walkthrough") {
        if (platform == eng::PlatformKind::Web) {
            g.play_web_ad();
            game::openInNewTab(engine(), g.walkthrough);
        } else if (platform == eng::PlatformKind::Android) {
            if (auto* emp = g.EMP_Script.get()) emp->ShowRewardedAds();
        }
    } else if (name == "sound") {
        eng::GameObject off = self.find("off");
        if (off.activeSelf()) {
            engine().setAudioPaused(false);
            game::hide(off);
        } else {
            engine().setAudioPaused(true);
            game::show(off);
        }
    }
}

void Click_fun::clk_enab_fun() { clk_enable = 0; }
