#include "items/end_screens.h"

#include "platform/engine.h"
#include "services/EMP_Script.h"
#include "state/Global.h"
#include "state/scene_util.h"

namespace {

void show_score(eng::GameObject screen) {
    if (eng::Engine* e = screen.engine()) e->showPlainText(screen.find("Score"), std::to_string(Global::Score));
}

}  // namespace

const eng::ComponentType& AndroidComplete::Type() {
    static const eng::ComponentType t =
        eng::describe<AndroidComplete>("AndroidComplete")
        .about("The phone's end screen: the score in its child \"Score\", the game no longer resumable, the rating dialog.").op("RequestRating", &AndroidComplete::RequestRating, "opens the rating dialog (bound to the end screen's button)");
    return t;
}

const eng::ComponentType& GameComplete::Type() {
    static const eng::ComponentType t = MoreGamesList::describeList(eng::describe<GameComplete>("GameComplete")
        .about("The end screen of the desktop and web builds: the score in its child \"Score\", a portal ad on the web, the list of other games."));
    return t;
}

void AndroidComplete::onStart() {
    Global* g = Global::of(*this);
    if (!g) return;
    show_score(gameObject());
    game::hide(g->canvas("Menu"));
    game::hide(g->canvas("inventory"));
    Global::resume = false;
    g->SaveGame();
}

void AndroidComplete::RequestRating() {
    if (Global* g = Global::of(*this))
        if (EMP_Script* emp = g->EMP_Script.get()) emp->Rating_Game();
}

void GameComplete::onStart() {
    Global* g = Global::of(*this);
    if (!g) return;
    if (engine().platform() == eng::PlatformKind::Web) g->play_web_ad();
    show_score(gameObject());
    Global::resume = false;
    g->SaveGame();
    GetGames();
    game::hide(g->canvas("Menu"));
}
