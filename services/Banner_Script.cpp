#include "services/Banner_Script.h"

#include "platform/engine.h"
#include "state/Global.h"
#include "state/scene_util.h"

const eng::ComponentType& Banner_Script::Type() {
    static const eng::ComponentType t =
        eng::describe<Banner_Script>("Banner_Script")
        .about("The title banner that differs between the builds: the store banner on the phone is hidden, elsewhere shown.").op("close_title_banner", &Banner_Script::close_title_banner, "hides the title banner");
    return t;
}

void Banner_Script::onStart() {
    Global* g = Global::of(*this);
    const eng::GameObject banner = g ? g->canvas("inventory/Android_banner") : eng::GameObject{};
    if (engine().platform() == eng::PlatformKind::Android) {
        game::hide(banner);
        game::hide(gameObject());
    } else {
        game::show(banner);
    }
}

void Banner_Script::close_title_banner() { game::hide(gameObject()); }
