// The phone flavour's ads with the game's own provider: the interstitial behind its
// loading overlay and its 240 s gate, the walkthrough offer with its rewarded ad, the
// reward only for an ad watched to the end, the "Sorry" dialog and a new load after an
// early close, a provider that does not fill, and the sound paused while an ad shows.
#include "services/EMP_Script.h"
#include "services/GameAds.h"
#include "state/scene_util.h"
#include "tests/services/services_support.h"

namespace servicestest {
namespace {

using eng::PlatformKind;

class PhoneAds : public ServicesTest {
protected:
    void SetUp() override { start(); }
    void start(PlatformKind p = PlatformKind::Android, bool fill = true) {
        gametest::Launch how;
        how.on(p).before([fill](eng::Engine& e) {
            if (auto* ads = e.scene().find("GameAds").get<GameAds>()) ads->fill = fill;
        });
        launch(how);
        emp = component<EMP_Script>("EMP_Script");
        ads = component<GameAds>("GameAds");
    }
    bool adShowing() { return active("GameAds/screen"); }
    std::string dialogTitle() { return at("Dialog/title").text()->text; }
    void walkthroughButton() {  // the menu's walkthrough entry
        if (!Global::menu_open) {
            click("Menu/setting_btn");
            wait(0.35);
        }
        click("Menu/Walkthrough");
        wait(0.35);
    }
    EMP_Script* emp = nullptr;
    GameAds* ads = nullptr;
};

TEST_F(PhoneAds, StartUpInitialisesTheAdsAndLoadsBothPlacements) {
    wait(3);
    EXPECT_EQ(logCount("Initialized MobileAds"), 1);
    ASSERT_NE(emp->MyinterstitialAd(), nullptr);
    ASSERT_NE(emp->Walkthrough_RV_Ad(), nullptr);
    EXPECT_TRUE(emp->MyinterstitialAd()->isLoaded());
    EXPECT_TRUE(emp->Walkthrough_RV_Ad()->isLoaded());
    EXPECT_TRUE(EMP_Script::Walthrough_Ad_Ready) << "the loaded notification is bound in the scene";
}

TEST_F(PhoneAds, ASolvedPuzzleShowsTheOverlayThenTheInterstitialAndTheNextWithin240sNothing) {
    newGame();
    wait(3);
    emp->ita_mid_call();
    EXPECT_TRUE(active("Ad_Loader"));
    wait(5.9);
    EXPECT_TRUE(active("Ad_Loader"));
    EXPECT_FALSE(adShowing());
    wait(0.2);
    EXPECT_FALSE(active("Ad_Loader"));
    EXPECT_TRUE(adShowing()) << "6 s of overlay, then the ad";
    EXPECT_TRUE(engine->audioPaused()) << "the game's sound waits while the ad shows";
    EXPECT_FALSE(active("GameAds/screen/close")) << "the interstitial's countdown first";
    wait(5.1);
    ASSERT_TRUE(active("GameAds/screen/close"));
    click("GameAds/screen/close");
    EXPECT_FALSE(adShowing());
    EXPECT_FALSE(engine->audioPaused());

    wait(100);  // a second puzzle 100 s after the first: nothing
    emp->ita_mid_call();  // a second solved puzzle
    EXPECT_FALSE(active("Ad_Loader"));
    wait(7);
    EXPECT_FALSE(adShowing());

    wait(240 - 100 - 7 - 5 - 6 + 1);  // the gate opens 240 s after the first
    EXPECT_TRUE(EMP_Script::ad_value);
    emp->ita_mid_call();
    wait(6.1);
    EXPECT_TRUE(adShowing()) << "the interstitial loaded again after it closed";
}

TEST_F(PhoneAds, AnAdDoesNotUnpauseSoundThePlayerSwitchedOff) {
    newGame();
    wait(3);
    engine->setAudioPaused(true);  // the sound button
    emp->ShowInterestialAds();
    wait(5.1);
    click("GameAds/screen/close");
    EXPECT_TRUE(engine->audioPaused());
}

TEST_F(PhoneAds, PressesDoNotReachTheGameBelowTheAd) {
    newGame();
    wait(3);
    emp->ShowInterestialAds();
    click("inventory/right_arw");
    wait(1);
    EXPECT_EQ(Global::current_bg, 1);
}

TEST_F(PhoneAds, TheWalkthroughWatchedToTheEndOpensTheVideoAndIsKeptForTheRun) {
    newGame();
    wait(3);
    walkthroughButton();
    ASSERT_TRUE(active("Dialog"));
    EXPECT_EQ(dialogTitle(), "Watch Walkthrough");
    EXPECT_EQ(at("Dialog/message").text()->text, "Are you ready to watch an ad completely to see a video?");
    EXPECT_FALSE(active("Dialog/neutral"));
    EXPECT_EQ(at("Dialog/decline/label").text()->text, "No, thanks");
    click("Dialog/accept");
    ASSERT_TRUE(adShowing());
    EXPECT_TRUE(active("GameAds/screen/close")) << "a rewarded ad can be closed at any time";
    wait(14.5);
    EXPECT_FALSE(EMP_Script::walkthrough_enabled);
    EXPECT_TRUE(backend->openedUrls().empty());
    wait(0.6);
    EXPECT_TRUE(EMP_Script::walkthrough_enabled);
    ASSERT_EQ(backend->openedUrls().size(), 1u);
    EXPECT_EQ(backend->openedUrls()[0], "https://" + global->youtube);
    click("GameAds/screen/close");
    EXPECT_FALSE(adShowing());
    EXPECT_FALSE(active("Dialog")) << "closing after the reward shows nothing";

    wait(1);
    walkthroughButton();
    ASSERT_TRUE(active("Dialog"));
    EXPECT_EQ(dialogTitle(), "Need Help");
    EXPECT_EQ(at("Dialog/message").text()->text, "Watch our Walkthrough for this Game");
    click("Dialog/accept");
    EXPECT_FALSE(adShowing());
    EXPECT_EQ(backend->openedUrls().size(), 2u);
    EXPECT_EQ(backend->openedUrls()[1], "https://" + global->youtube);
}

// The store page and the video are opened only as web addresses: a store address of another
// scheme, or a video address that leaves no host, opens nothing.
TEST_F(PhoneAds, TheStoreAndVideoAddressesOpenOnlyAsWebAddresses) {
    start(PlatformKind::Android, false);  // no ad: the walkthrough offer is the video
    newGame();
    emp->store_address = "file:///etc";
    emp->Rating_Game();
    ASSERT_TRUE(active("Dialog"));
    click("Dialog/accept");
    for (const char* video : {"/watch?v=1", "video.example/watch?v=1"}) {
        global->youtube = video;
        walkthroughButton();
        ASSERT_EQ(dialogTitle(), "Need Help");
        click("Dialog/accept");
    }
    EXPECT_EQ(logCount("not a web address, not opened"), 2);
    EXPECT_EQ(backend->openedUrls(), std::vector<std::string>{"https://video.example/watch?v=1"});
}

TEST_F(PhoneAds, ClosingTheRewardedAdEarlyShowsSorryAndLoadsANewAd) {
    newGame();
    wait(3);
    walkthroughButton();
    click("Dialog/accept");
    wait(5);
    click("GameAds/screen/close");
    EXPECT_FALSE(adShowing());
    EXPECT_FALSE(EMP_Script::walkthrough_enabled);
    EXPECT_FALSE(EMP_Script::Walthrough_Ad_Ready);
    EXPECT_TRUE(backend->openedUrls().empty());
    ASSERT_TRUE(active("Dialog"));
    EXPECT_EQ(dialogTitle(), "Sorry");
    EXPECT_EQ(at("Dialog/message").text()->text, "Watch a ad complete to see walkthrough");
    EXPECT_EQ(at("Dialog/accept/label").text()->text, "Ok");
    click("Dialog/accept");
    EXPECT_FALSE(active("Dialog"));
    walkthroughButton();
    EXPECT_EQ(dialogTitle(), "Need Help") << "no ad ready while the new one loads";
    click("Dialog/decline");
    wait(2.1);
    EXPECT_TRUE(EMP_Script::Walthrough_Ad_Ready) << "the new ad has loaded";
    walkthroughButton();
    EXPECT_EQ(dialogTitle(), "Watch Walkthrough");
}

TEST_F(PhoneAds, WithoutFillNothingLoadsAndTheOfferIsTheVideo) {
    start(PlatformKind::Android, false);
    newGame();
    wait(5);
    EXPECT_FALSE(EMP_Script::Walthrough_Ad_Ready);
    EXPECT_GE(logCount("no fill"), 2);
    emp->ita_mid_call();
    wait(6.1);
    EXPECT_FALSE(adShowing()) << "nothing happens when no interstitial is loaded";
    walkthroughButton();
    EXPECT_EQ(dialogTitle(), "Need Help");
    click("Dialog/accept");
    EXPECT_EQ(backend->openedUrls().size(), 1u);
}

TEST_F(PhoneAds, TheWebBuildAndTheDesktopShowNoPhoneAds) {
    for (PlatformKind p : {PlatformKind::Web, PlatformKind::Desktop}) {
        start(p);
        newGame();
        wait(3);
        emp->ita_mid_call();
        emp->ShowRewardedAds();
        EXPECT_FALSE(active("Ad_Loader"));
        EXPECT_FALSE(active("Dialog"));
        wait(7);
        EXPECT_FALSE(adShowing());
        EXPECT_TRUE(EMP_Script::ad_value);
    }
}

TEST_F(PhoneAds, TheBackKeyOnTheTitleShowsTheExitDialog) {
    key(eng::Key::Escape);
    ASSERT_TRUE(active("Dialog"));
    EXPECT_EQ(dialogTitle(), "Exit Game");
}

}  // namespace
}  // namespace servicestest
