#include "scenes/Menu_Script.h"

#include "platform/engine.h"
#include "scenes/Hints.h"
#include "scenes/languages.h"
#include "services/EMP_Script.h"
#include "services/web_links.h"
#include "state/Global.h"
#include "state/scene_util.h"

namespace {
const char* const kEntries[] = {"Hint", "Language", "Walkthrough", "sfx_sound", "bg_sound"};
}  // namespace

const eng::ComponentType& Menu_Script::Type() {
    static const eng::ComponentType t = eng::describe<Menu_Script>("Menu_Script")
        .about("The settings menu: the settings button (\"setting_btn\") slides it in and out; its entries are the hints, the language, the sound and music switches and the walkthrough.")
        .field("hint_panel", &Menu_Script::hint_panel, "on the hint entry (\"Hint\"): the hint panel it opens")
        .op("clk_enab_fun", &Menu_Script::clk_enab_fun, "takes presses again (the menu's shared press gate)")
        .op("menu_closed", &Menu_Script::menu_closed, "the end of the slide out: the menu counts as closed and its entries hide");
    return t;
}

void Menu_Script::onPointerDown(const eng::PointerEvent&) {
    if (clk_enab != 0 || !Global::mouse_enabled) return;
    temp_scale = gameObject().localScale();
    clk_enab = 1;
    if (gameObject().name() == "Walkthrough") {
        const eng::Vec3 from = temp_scale;
        engine().tweens().scale(gameObject(), {0.9f * from.x, 0.9f * from.y, from.z}, 0.1f);
    }
}

void Menu_Script::onPointerUp(const eng::PointerEvent&) {
    if (clk_enab != 1 || !Global::mouse_enabled) return;
    Global* g = Global::of(*this);
    if (!g) return;
    eng::GameObject self = gameObject();
    const std::string& name = self.name();
    eng::GameObject parent = self.parent();
    if (name == "setting_btn") {
        g->Play_Sound("Clk_snd");
        eng::GameObject menu = g->canvas("Menu");
        if (self.find("close").activeSelf()) {
            game::hide(self.find("close"));
            game::show(self.find("on"));
            engine().tweens().moveLocalX(menu, menu_closed_x, 0.3f);
            invoke("menu_closed", 0.3f);
        } else {
            Global::menu_open = true;
            engine().tweens().moveLocalX(menu, open_x(engine().platform()), 0.3f);
            game::hide(self.find("on"));
            game::show(self.find("close"));
            // The walkthrough entry only where there is one: the web page and the phone's video.
            const bool walkthrough = has_walkthrough(engine().platform());
            for (const char* entry : kEntries)
                if (walkthrough || std::string_view(entry) != "Walkthrough") game::show(parent.find(entry));
        }
    }
    if (!Global::menu_open) return;
    Global::mouse_enabled = false;
    if (name == "Hint") {
        if (Hint_Panel* panel = hint_panel.get()) panel->show_hint();
    } else if (name == "Language") {
        game::next_language(*g);
    } else if (name == "Walkthrough") {
        if (engine().platform() == eng::PlatformKind::Web)
            game::openInNewTab(engine(), g->walkthrough);
        else if (auto* emp = g->EMP_Script.get())
            emp->ShowRewardedAds();
        engine().tweens().scale(self, temp_scale, 0.1f);
    } else if (name == "bg_sound") {
        if (self.find("off").activeSelf()) {
            game::hide(self.find("off"));
            game::show(self.find("on"));
            g->Play_Sound("Bg_snd");
        } else {
            game::hide(self.find("on"));
            game::show(self.find("off"));
            g->Stop_Sound("Bg_snd");
        }
    } else if (name == "sfx_sound") {
        if (self.find("off").activeSelf()) {
            Global::vfx_sound = true;
            game::hide(self.find("off"));
            game::show(self.find("on"));
        } else {
            Global::vfx_sound = false;
            game::hide(self.find("on"));
            game::show(self.find("off"));
        }
    }
    g->invoke("mouse_enab_fun", 0.3f);
    invoke("clk_enab_fun", 0.3f);
    g->SaveGame();
}

void Menu_Script::clk_enab_fun() { clk_enab = 0; }

void Menu_Script::menu_closed() {
    Global::menu_open = false;
    eng::GameObject parent = gameObject().parent();
    for (const char* entry : kEntries) game::hide(parent.find(entry));
}

bool Menu_Script::has_walkthrough(eng::PlatformKind p) { return p == eng::PlatformKind::Web || p == eng::PlatformKind::Android; }

float Menu_Script::open_x(eng::PlatformKind p) { return has_walkthrough(p) ? menu_open_x_walkthrough : menu_open_x; }
