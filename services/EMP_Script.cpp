#include "services/EMP_Script.h"

#include "platform/engine.h"
#include "services/web_links.h"
#include "state/Global.h"
#include "state/scene_util.h"

const eng::ComponentType& EMP_Script::Type() {
    static const eng::ComponentType t = eng::describe<EMP_Script>("EMP_Script")
        .about("The phone's ads and dialogs: the interstitial after solved puzzles (one per 240 s), the walkthrough offer with its rewarded ad, the rating and exit dialogs.")
        .field("dialog", &EMP_Script::dialog, "the scene's dialog service (NativeDialog)")
        .field("ads", &EMP_Script::ads, "the scene's ads service (GameAds on the phone flavour)")
        .field("store_address", &EMP_Script::store_address, "the app store's web address (rating)")
        .field("application_id", &EMP_Script::application_id, "the game's id in the app store")
        .field("interstitial_placement", &EMP_Script::interstitial_placement, "the name of the interstitial placement in the ads service")
        .field("rewarded_placement", &EMP_Script::rewarded_placement, "the name of the walkthrough's rewarded placement")
        .op("Quit_fun", &EMP_Script::Quit_fun, "the exit dialog (the Escape or back key)")
        .op("Share_Game", &EMP_Script::Share_Game, "the share button; does nothing")
        .op("ShowRewardedAds", &EMP_Script::ShowRewardedAds, "the walkthrough offer (phone only): an ad first, or the video once earned")
        .op("Rating_Game", &EMP_Script::Rating_Game, "the rating dialog")
        .op("ita_mid_call", &EMP_Script::ita_mid_call, "the interstitial after a solved puzzle (phone only, at most one per 240 s)")
        .op("final_app_ita", &EMP_Script::final_app_ita, "a step of the interstitial: the loading overlay again (3 s in)")
        .op("final_ita_Ad", &EMP_Script::final_ita_Ad, "a step of the interstitial: the overlay hides and the ad shows if loaded (6 s in)")
        .op("ad_value_fun", &EMP_Script::ad_value_fun, "allows the next interstitial (240 s after one)")
        .op("ShowInterestialAds", &EMP_Script::ShowInterestialAds, "shows the interstitial if one is loaded")
        .op("Show_Walkthrough_RewardedAds", &EMP_Script::Show_Walkthrough_RewardedAds, "shows the rewarded ad if one is loaded (the offer's Watch button)")
        .op("Walkthrough_Ad_Ready", &EMP_Script::Walkthrough_Ad_Ready, "the rewarded placement's notice: an ad is loaded")
        .op("Walkthrough_Ad_Rewarded", &EMP_Script::rewarded_notification, "the rewarded placement's notice: the reward is earned; the walkthrough opens")
        .op("RV_Closed", &EMP_Script::RV_Closed, "the rewarded placement's notice: the ad closed; unless the walkthrough was earned, the next one loads and a dialog says a whole ad is needed");
    return t;
}

// Global is found through the root whenever it is needed (Global::of), which is what the
// class-wide reference found at wake-up and at start amounts to.
void EMP_Script::onCreate() {}

void EMP_Script::onStart() {
    interstitialName_ = interstitial_placement;
    rewardedName_ = rewarded_placement;
    eng::AdsService* service = ads.get();
    if (!service) {
        engine().log().write("EMP_Script: no ads service in the scene");
        return;
    }
    for (const std::string& name : {interstitialName_, rewardedName_})
        if (!service->placement(name)) engine().log().write("EMP_Script: no ad placement '" + name + "'");
    eng::ComponentRef<EMP_Script> self(gameObject());
    service->initialize([self] {
        if (EMP_Script* emp = self.get()) emp->engine().log().write("Initialized MobileAds");
    });
}

eng::AdPlacement* EMP_Script::placement(const std::string& name) const {
    eng::AdsService* service = ads.get();
    return service ? service->placement(name) : nullptr;
}

eng::AdPlacement* EMP_Script::MyinterstitialAd() const { return placement(interstitialName_); }
eng::AdPlacement* EMP_Script::Walkthrough_RV_Ad() const { return placement(rewardedName_); }

NativeDialog* EMP_Script::dialogs() {
    NativeDialog* d = dialog.get();
    if (!d) engine().log().write("EMP_Script: no dialog service in the scene");
    return d;
}

void EMP_Script::Quit_fun() {
    if (NativeDialog* d = dialogs())
        d->ShowChoice("ui.exit.title", "ui.exit.message", {"ui.exit.yes", [this] { engine().quit(); }}, {"", {}},
                      {"ui.exit.no", {}});
}

void EMP_Script::Share_Game() {}

void EMP_Script::open_video() {
    if (Global* g = Global::of(*this)) game::openInNewTab(engine(), "https://" + g->youtube);
}

// ---- The interstitial ----

void EMP_Script::ita_mid_call() {
    if (!ad_value || engine().platform() != eng::PlatformKind::Android) return;
    if (Global* g = Global::of(*this)) game::show(g->canvas("Ad_Loader"));
    invoke("final_app_ita", 3);
    ad_value = false;
    invoke("ad_value_fun", 240);
}

void EMP_Script::final_app_ita() {
    if (Global* g = Global::of(*this)) game::show(g->canvas("Ad_Loader"));
    invoke("final_ita_Ad", 3);
}

void EMP_Script::final_ita_Ad() {
    if (Global* g = Global::of(*this)) game::hide(g->canvas("Ad_Loader"));
    ShowInterestialAds();
}

void EMP_Script::ad_value_fun() { ad_value = true; }

void EMP_Script::ShowInterestialAds() {
    eng::AdPlacement* ad = MyinterstitialAd();
    if (ad && ad->isLoaded()) ad->show();
    else engine().log().write("interstitial not loaded");
}

// ---- The walkthrough offer and its rewarded ad ----

void EMP_Script::ShowRewardedAds() {
    if (engine().platform() != eng::PlatformKind::Android) return;
    NativeDialog* d = dialogs();
    if (!d) return;
    if (Walthrough_Ad_Ready && !walkthrough_enabled) {
        d->ShowChoice("ui.walkthrough.offer.title", "ui.walkthrough.offer.message",
                      {"ui.walkthrough.watch", [this] { Show_Walkthrough_RewardedAds(); }}, {"", {}},
                      {"ui.walkthrough.no", {}});
    } else {
        d->ShowChoice("ui.walkthrough.help.title", "ui.walkthrough.help.message",
                      {"ui.walkthrough.watch", [this] { open_video(); }},
                      {"", {}}, {"ui.walkthrough.no", {}});
    }
}

void EMP_Script::Show_Walkthrough_RewardedAds() {
    eng::AdPlacement* ad = Walkthrough_RV_Ad();
    if (ad && ad->isLoaded()) ad->show();
    else engine().log().write("rewarded ad not loaded");
}

void EMP_Script::Walkthrough_Ad_Ready() {
    if (!walkthrough_enabled) Walthrough_Ad_Ready = true;
}

void EMP_Script::rewarded_notification() {
    const eng::AdPlacement* ad = Walkthrough_RV_Ad();
    Walkthrough_Ad_Rewarded(ad ? ad->lastReward() : eng::AdReward{});
}

void EMP_Script::Walkthrough_Ad_Rewarded(const eng::AdReward& reward) {
    engine().log().write("walkthrough reward: " + reward.type);
    walkthrough_enabled = true;
    open_video();
}

void EMP_Script::RV_Closed() {
    if (walkthrough_enabled) return;
    if (eng::AdPlacement* ad = Walkthrough_RV_Ad()) ad->load();
    Walthrough_Ad_Ready = false;
    if (NativeDialog* d = dialogs()) d->ShowInfo("ui.walkthrough.sorry.title", "ui.walkthrough.sorry.message", {"ui.walkthrough.sorry.ok", {}});
}

void EMP_Script::Rating_Game() {
    if (NativeDialog* d = dialogs())
        d->ShowChoice("ui.rating.title", "ui.rating.message",
                      {"ui.rating.rate", [this] { game::openInNewTab(engine(), store_address + "/store/apps/details?id=" + application_id); }},
                      {"ui.rating.later", {}}, {"ui.rating.no", {}});
}
