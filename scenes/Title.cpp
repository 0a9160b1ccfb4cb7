#include "scenes/Title.h"

#include "platform/engine.h"
#include "scenes/Custom_Script.h"
#include "state/scene_util.h"
#include "state/Global.h"
#include "state/play_facts.h"

const eng::ComponentType& Title::Type() {
    static const eng::ComponentType t = eng::describe<Title>("Title")
        .about("The title page: play, resume and the instructions with their alert page.")
        .op("play_fun", &Title::play_fun, "a new game: clears the saved progress and shows room 1")
        .op("resume_fun", &Title::resume_fun, "goes on with the saved progress, in room 1")
        .op("inst_fun", &Title::inst_fun, "the instructions; during a game the first press shows the alert page (\"Play_Page/Alert\") instead")
        .op("alert_cancel_fun", &Title::alert_cancel_fun, "hides the alert page");
    return t;
}

const facts::Declared<Title> kTitleFacts("Title",
    "Its play button begins a new game in room 1 (start_game).",
    [](const Title&, facts::Declaration& f) {
    f.passage();
    f.when("play pressed").give(facts::room(1));
    f.refers(facts::room(1), "a game begins in room 1");
});

void Title::onStart() {
    if (eng::GameObject banner = gameObject().find("Android_Title Banner"))
        banner.setActive(engine().platform() == eng::PlatformKind::Web);
    Global* g = Global::of(*this);
    if (!g) return;
    g->canvas("Title/Play_Page/Resume").setActive(Global::resume);
    if (!Global::resume) alert_display = true;
    Global::Score = engine().random().range(5000, 15000);
    if (auto* cs = g->Custom_Script.get()) cs->set_cursor(0);
}

void Title::start_game() {
    Global* g = Global::of(*this);
    if (!g) return;
    game::hide(g->canvas("Title"));
    for (const char* path : {"Menu", "Bg1", "black", "inventory", "inventory/Boxes"}) game::show(g->canvas(path));
    g->Play_Sound("Bg_snd");
}

void Title::play_fun() {
    Global* g = Global::of(*this);
    if (!g) return;
    if (engine().platform() == eng::PlatformKind::Web) g->play_web_ad();
    g->ResetData();
    start_game();
}

void Title::resume_fun() {
    Global* g = Global::of(*this);
    if (!g) return;
    if (engine().platform() == eng::PlatformKind::Web) g->play_web_ad();
    start_game();
}

void Title::inst_fun() {
    Global* g = Global::of(*this);
    if (!g) return;
    if (alert_display) {
        game::show(g->canvas("Title/inst"));
        game::hide(g->canvas("Title/Play_Page"));
    } else {
        alert_display = true;
        game::show(g->canvas("Title/Play_Page/Alert"));
    }
}

void Title::alert_cancel_fun() {
    if (Global* g = Global::of(*this)) game::hide(g->canvas("Title/Play_Page/Alert"));
}
