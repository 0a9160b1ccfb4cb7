// Global's start-up, its every-frame step and the small operations that the rooms, zoom
// views, buttons and sound use.
#include "platform/engine.h"
#include <utility>

#include "scenes/Custom_Script.h"
#include "scenes/languages.h"
#include "scenes/view_navigation.h"
#include "state/play_start.h"
#include "state/scene_util.h"
#include "services/EMP_Script.h"
#include "services/MyScreenShot.h"
#include "state/Global.h"

void Global::start_up() {
    eng::Engine& e = engine();
    const eng::PlatformKind platform = e.platform();
    eng::GameObject self = gameObject();

    // 1. The canvas matches height on the phone, width everywhere else.
    e.canvasScaler().matchWidthOrHeight = platform == eng::PlatformKind::Android ? 1.0f : 0.0f;
    // 2. The pop-up box's home, then the box and the inventory wait hidden.
    eng::GameObject box = self.find("Box");
    ibox_pos = box.localPosition();
    game::hide(box);
    game::hide(self.find("inventory"));
    // 3. Instructions.
    e.showText(inst_txt, instruction.key);
    // 4. The save file: load it, or write one from the initial state. A start asked for by
    //    an author (state/play_start.h) resumes its state instead, and saves it.
    if (auto& start = game::next_start(); start.saved) {
        e.log().write("start with a given state");
        applySaveData(std::move(*start.saved));
        start.saved.reset();
        SaveGame();
    } else if (saveFileExists()) {
        e.log().write("load game");
        LoadGame();
    } else {
        e.log().write("save file not exist");
        SaveGame();
    }
    // The language kept from the settings menu, before the title shows.
    game::apply_saved_language(*this);
    // 5-7. Title page. The shipped scene has the test mode off; authors turn it on at launch.
    if (e.testModeRequested()) testing = true;
    if (testing) game::show(canvas("Title/Test_Btn"));
    e.showText(canvas("Title/version"), "ui.title.version", {{"version", current_version}});
    game::hide(canvas("black"));
    game::show(canvas("Title"));
    // 8. A skin for the inventory box, for the whole run.
    box_change_fun();
    // 9-10. Platform objects.
    bool banner = false;
    if (platform == eng::PlatformKind::Web) {
        check_website(0);
        banner = true;
    } else if (platform == eng::PlatformKind::Android) {
        game::hide(canvas("inventory/Web_logo"));
        game::hide(canvas("inventory/Android_link"));
    } else {
        // The phone store link leads nowhere on the desktop.
        game::hide(canvas("inventory/Android_link"));
        return;
    }
    if (eng::GameObject b = canvas("Title/Android_Title Banner")) b.setActive(banner);
}

void Global::frame_step() {
    // A start in a given room opens it on the first frame, once every component has started.
    if (auto& start = game::next_start(); start.room != 0) {
        const int room = std::exchange(start.room, 0), zoom = std::exchange(start.zoom, 0);
        if (const std::string why = game::go_to_room(*this, room, zoom); !why.empty()) engine().log().write(why);
    }
    eng::GameObject close = zoom_container.find("zoom_close");
    if (zoom || inner_open) {
        close.setLocalScale({100, 100, 1});
        game::show(close);
    } else {
        game::hide(close);
    }
    if (engine().input().keyWentDown(eng::Key::Escape))
        if (auto* emp = EMP_Script.get()) emp->Quit_fun();
}

void Global::box_change_fun() {
    ::Custom_Script* cs = Custom_Script.get();
    if (!cs) return;
    const eng::Sprite skins[6] = {cs->box_sprite1, cs->box_sprite2, cs->box_sprite3,
                                  cs->box_sprite4, cs->box_sprite5, cs->box_sprite6};
    const eng::Sprite skin = skins[engine().random().range(0, 6)];
    for (eng::GameObject o : {canvas("Box"), iBox})
        if (eng::SpriteRenderer* s = o.sprite()) s->sprite = skin;
}

void Global::mouse_enab_fun() {
    game::hide(gameObject().find("blur_mc"));
    mouse_enabled = true;
}

void Global::testing_disable() {
    game::hide(canvas("Title/Test_Btn"));
    testing = false;
    game::hide(testing_mc);
}

void Global::open_eff_fun(eng::GameObject node) {
    if (::Custom_Script* cs = Custom_Script.get()) engine().playParticles(cs->open_eff, node.position());
}

void Global::test_fun(const std::string& zoomnum, bool clue, const std::string& remove, int hint) {
    if (engine().platform() == eng::PlatformKind::Android || !testing) {
        game::hide(testing_mc);
        return;
    }
    auto set = [this](const char* child, const std::string& s) {
        engine().showPlainText(testing_mc.find(child), s);
    };
    if (zoom) {
        game::show(testing_mc.find("view"));
        set("zoom", "Zoom-" + zoomnum);
        set("clue", std::string("Clue-") + (clue ? "True" : "False"));
        set("i_remove", "Remove-" + remove);
        set("hint", "Hint-" + std::to_string(hint));
    } else {
        set("zoom", "");
        set("clue", "Hint Showing-" + zoomnum);
        set("i_remove", "");
        set("hint", "");
        game::hide(testing_mc.find("view"));
    }
    game::show(testing_mc);
}

void Global::screenshot_capture() {
    // The screenshot component is optional scene data.
    if (::MyScreenShot* shot = MyScreenShot.get()) shot->CaptureShown();
}
