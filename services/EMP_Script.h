// The phone's ads and dialogs: the interstitial after some solved puzzles (at most one
// every 240 s, behind 6 s of the "Ad_Loader" overlay), the walkthrough offer with its
// rewarded ad, the rating and exit dialogs. Dialogs are drawn by the game's dialog
// service; ads come from the scene's ads service (`ads`, a component implementing
// eng::AdsService), whose placements are looked up by the configured names at start.
//
// The rewarded placement's notifications reach Walkthrough_Ad_Ready, Walkthrough_Ad_Rewarded
// and RV_Closed by name, bound in the scene data of the ads service.
#pragma once

#include "platform/ads.h"
#include "platform/class_wide.h"
#include "platform/field_table.h"
#include "services/NativeDialog.h"

class Global;

class EMP_Script : public eng::Component {
    ENG_COMPONENT(EMP_Script)
public:
    eng::ComponentRef<NativeDialog> dialog;  // the dialog service of the scene
    eng::ComponentRef<eng::AdsService> ads;  // the ads service of the scene
    std::string store_address = "https://play.google.com";  // the app store's web address
    std::string application_id = "com.example.escaperoom";
    std::string interstitial_placement = "Interstitial Ad";
    std::string rewarded_placement = "Walkthrough Ad";

    static inline eng::ClassWide<bool> walkthrough_enabled{false};
    static inline eng::ClassWide<bool> Walthrough_Ad_Ready{false};
    static inline eng::ClassWide<bool> ad_value{true};

    void onCreate() override;
    void onStart() override;

    void Quit_fun();
    void Share_Game();
    void ShowRewardedAds();
    void Rating_Game();
    // The interstitial after a solved puzzle (the puzzles call it when the way opens). Virtual
    // so that a test can put a stand-in that counts the calls in the scene.
    virtual void ita_mid_call();
    void final_app_ita();
    void final_ita_Ad();
    void ad_value_fun();
    void ShowInterestialAds();
    void Show_Walkthrough_RewardedAds();
    void Walkthrough_Ad_Ready();
    void Walkthrough_Ad_Rewarded(const eng::AdReward& reward);
    void RV_Closed();

    // The placements, looked up in the ads service (null when it or the placement is missing).
    eng::AdPlacement* MyinterstitialAd() const;
    eng::AdPlacement* Walkthrough_RV_Ad() const;

private:
    NativeDialog* dialogs();
    void open_video();
    void rewarded_notification();  // Walkthrough_Ad_Rewarded by name: the placement's last reward
    eng::AdPlacement* placement(const std::string& name) const;

    std::string interstitialName_, rewardedName_;  // looked up at start
};
