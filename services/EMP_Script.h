// The phone's ads and dialogs: the walkthrough offer, the rating and exit dialogs, and the
// interstitial after some solved puzzles. Dialogs are drawn by the game's dialog service.
#pragma once

#include "platform/field_table.h"
#include "services/NativeDialog.h"

class Global;

class EMP_Script : public eng::Component {
    ENG_COMPONENT(EMP_Script)
public:
    eng::ComponentRef<NativeDialog> dialog;  // the dialog service of the scene
    std::string store_address = "https://play.google.com";  // the app store's web address
    std::string application_id = "com.example.escaperoom";

    static bool walkthrough_enabled;
    static bool Walthrough_Ad_Ready;
    static bool ad_value;
    static eng::ComponentRef<::Global> Global;

    void onCreate() override;
    void onStart() override;

    void Quit_fun();
    void Share_Game();
    void ShowRewardedAds();
    void Rating_Game();

    static void reset_statics();

private:
    NativeDialog* dialogs();
    void open_video();
};
