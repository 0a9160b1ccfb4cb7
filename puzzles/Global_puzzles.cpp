// Global's operations that the puzzles share: the shake for a refused move and the notice
// that goes with the skip button (an ad on the web page, none on the desktop).
#include "platform/engine.h"
#include "state/Global.h"
#include "state/scene_util.h"

void Global::shake_effect() {
    // The root carries the whole picture.
    engine().tweens().shakePosition(gameObject(), 0.5f, {0.1f, 0.1f, 0}, 10, 90, false, true);
    engine().vibrate();
}

void Global::skip_ad_alert_show() {
    if (engine().platform() == eng::PlatformKind::Android || ad_alert_val) return;
    eng::GameObject alert = canvas("inventory/ad_alert");
    if (!alert.activeInHierarchy()) return;
    ad_alert_val = true;  // once per run
    // Its words say what the skip does here: an ad on the web page, none on the desktop.
    const bool web = engine().platform() == eng::PlatformKind::Web;
    alert.find("label").setActive(web);
    alert.find("label_desktop").setActive(!web);
    alert.setLocalPosition({0, 4.1f, 0});
    eng::Tweens& tw = engine().tweens();
    tw.moveLocal(alert, {0, 3.13f, 0}, 1.0f);
    tw.moveLocal(alert, {0, 5.0f, 0}, 1.0f).setDelay(5.0f);
    invoke("ad_alert_hide", 10.0f);
}

void Global::ad_alert_hide() { game::hide(canvas("inventory/ad_alert")); }
