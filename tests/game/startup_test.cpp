// Start-up and the title page: the save file on the first and later launches, the objects
// shown per platform, the test mode, the inventory box skin, and the Play, Resume,
// instructions and alert flow.
#include <filesystem>
#include <set>

#include "scenes/Custom_Script.h"
#include "scenes/Title.h"
#include "tests/game/game_support.h"

namespace gametest {
namespace {

using eng::PlatformKind;

class StartUp : public GameTest {};

TEST_F(StartUp, FirstLaunchWritesTheInitialStateAndLaterLaunchesLoadIt) {
    ASSERT_FALSE(std::filesystem::exists(data.path() + "/Tarvo_Brennock_Escape_Game.txt"));
    launch();
    ASSERT_TRUE(saveFileExists());
    EXPECT_EQ(saved(), save::SaveData::initial());
    EXPECT_EQ(logCount("save file not exist"), 1);
    EXPECT_EQ(logCount("load game"), 0);

    // Progress made in this run is in the file the next launch reads.
    Global::seen_arr[9] = true;
    global->SaveGame();
    launch();
    EXPECT_EQ(logCount("load game"), 1);
    EXPECT_EQ(logCount("save file not exist"), 0);
    EXPECT_TRUE(Global::seen_arr[9]);
}

TEST_F(StartUp, ShowsTheTitleAndHidesTheGame) {
    launch();
    EXPECT_TRUE(active("Title"));
    for (const char* hidden : {"black", "inventory", "Box", "Menu", "Bg1", "zoom_container/zoom_close", "Dialog"})
        EXPECT_FALSE(active(hidden)) << hidden;
    EXPECT_EQ(at("Title/version").text()->text, "Current version 0.0.21");
    EXPECT_EQ(at("Title/inst/text").text()->text, engine->texts().resolve(global->instruction.key));
    EXPECT_GE(Global::Score, 5000);
    EXPECT_LE(Global::Score, 14999);
    const auto* cs = component<Custom_Script>("Custom_Script");
    EXPECT_EQ(backend->cursor(), cs->cursor_arr.at(0));
}

// What start-up does per platform: the canvas match, the web logo and the store link (of
// no use on the phone, and the store link none on the desktop), and the title banner,
// which only the web build shows.
TEST_F(StartUp, PlatformObjects) {
    struct Case {
        PlatformKind platform;
        float match;
        bool games, store, banner;
    };
    for (const Case& c : {Case{PlatformKind::Desktop, 0, true, false, false}, Case{PlatformKind::Web, 0, true, true, true},
                          Case{PlatformKind::Android, 1, false, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.platform));
        launch(Launch().on(c.platform));
        EXPECT_EQ(engine->canvasScaler().matchWidthOrHeight, c.match);
        EXPECT_EQ(at("inventory/Web_logo").activeSelf(), c.games);
        EXPECT_EQ(at("inventory/Android_link").activeSelf(), c.store);
        EXPECT_EQ(active("Title/Android_Title Banner"), c.banner);
    }
}

// On the web the title page carries the games banner along its bottom: the how-to page,
// opened over the title, leaves it whole.
TEST_F(StartUp, TheHowToPageLeavesTheWebTitleBannerClear) {
    launch(Launch().on(PlatformKind::Web));
    click("Title/Play_Page/Play");
    wait(0.5);
    ASSERT_TRUE(active("Title/inst"));
    ASSERT_TRUE(active("Title/Android_Title Banner"));
    const eng::Rect page = at("Title/inst").spriteBounds(), banner = at("Title/Android_Title Banner").spriteBounds();
    EXPECT_FALSE(page.overlaps(banner)) << "page bottom " << page.min.y << ", banner top " << banner.max.y;
}

TEST_F(StartUp, TheShippedGameStartsWithoutTheTestMode) {
    launch();
    EXPECT_FALSE(global->testing);
    EXPECT_FALSE(active("Title/Test_Btn"));
    newGame();
    click("inventory/right_arw");
    wait(0.2);
    ASSERT_EQ(Global::current_bg, 2);
    EXPECT_FALSE(active("testing_mc"));
    click("Bg2/drwr3");
    ASSERT_TRUE(Global::zoom);
    EXPECT_FALSE(active("testing_mc"));
}

TEST_F(StartUp, TestButtonTurnsTheTestModeOff) {
    launch(Launch().inTestMode());
    ASSERT_TRUE(global->testing);
    ASSERT_TRUE(active("Title/Test_Btn"));
    global->testing_mc.setActive(true);
    click("Title/Test_Btn");
    EXPECT_FALSE(global->testing);
    EXPECT_FALSE(active("Title/Test_Btn"));
    EXPECT_FALSE(active("testing_mc"));

    // Without the test mode the rooms leave the overlay hidden.
    newGame();
    EXPECT_TRUE(active("Bg1"));
    EXPECT_FALSE(active("testing_mc"));
}

TEST_F(StartUp, TheRoomsShowTheTestOverlayInTestMode) {
    launch(Launch().inTestMode());
    newGame();
    click("inventory/right_arw");
    wait(0.2);
    click("inventory/right_arw");
    ASSERT_EQ(Global::current_bg, 3);
    EXPECT_TRUE(active("testing_mc"));
    EXPECT_FALSE(active("testing_mc/view"));
    EXPECT_EQ(at("testing_mc/clue").text()->text, "Hint Showing-5");
    EXPECT_EQ(at("testing_mc/zoom").text()->text, "");
}

TEST_F(StartUp, OneSkinForThePopUpBoxAndTheSlotsAndEverySkinOverManyLaunches) {
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        launch(Launch().seeded(seed));
        const auto* cs = component<Custom_Script>("Custom_Script");
        const eng::Sprite skins[6] = {cs->box_sprite1, cs->box_sprite2, cs->box_sprite3,
                                      cs->box_sprite4, cs->box_sprite5, cs->box_sprite6};
        const eng::Sprite box = at("Box").sprite()->sprite;
        ASSERT_EQ(global->iBox.sprite()->sprite, box);
        int which = -1;
        for (int i = 0; i < 6; ++i)
            if (skins[i] == box) which = i;
        ASSERT_NE(which, -1) << "the box wears no skin of the six";
        seen.insert(which);
    }
    EXPECT_EQ(seen.size(), 6u);
}

class TitlePage : public GameTest {};

TEST_F(TitlePage, WithoutAGameInProgressPlayGoesStraightToTheInstructions) {
    launch();
    EXPECT_FALSE(active("Title/Play_Page/Resume"));
    EXPECT_TRUE(Title::alert_display);
    click("Title/Play_Page/Play");
    EXPECT_TRUE(active("Title/inst"));
    EXPECT_FALSE(active("Title/Play_Page"));
    EXPECT_FALSE(at("Title/Play_Page/Alert").activeSelf());
}

TEST_F(TitlePage, WithAGameInProgressTheFirstPressShowsTheAlert) {
    launch(Launch().from(savedGame("in_progress")));
    EXPECT_TRUE(active("Title/Play_Page/Resume"));
    EXPECT_FALSE(Title::alert_display);
    click("Title/Play_Page/Play");
    EXPECT_TRUE(active("Title/Play_Page/Alert"));
    EXPECT_FALSE(active("Title/inst"));

    // The alert's blocker keeps the buttons below from being pressed.
    click("Title/Play_Page/Resume");
    EXPECT_TRUE(active("Title"));

    click("Title/Play_Page/Alert/cancel");
    EXPECT_FALSE(active("Title/Play_Page/Alert"));
    EXPECT_TRUE(Title::alert_display);
    click("Title/Play_Page/Play");  // the next press goes on to the instructions
    EXPECT_TRUE(active("Title/inst"));
    EXPECT_FALSE(active("Title/Play_Page"));
}

TEST_F(TitlePage, ANewGameForgetsTheSavedProgress) {
    launch(Launch().from(savedGame("in_progress")));
    ASSERT_TRUE(Global::code_arr[3]);
    newGame();
    EXPECT_FALSE(active("Title"));
    for (const char* shown : {"Menu", "Bg1", "black", "inventory", "inventory/Boxes"}) EXPECT_TRUE(active(shown)) << shown;
    EXPECT_FALSE(Global::code_arr[3]);
    EXPECT_FALSE(Global::seen_arr[5]);
    EXPECT_TRUE(Global::resume);  // room 1 was shown
    const auto file = saved();
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->code_arr[3]);
    EXPECT_TRUE(file->resume);
    EXPECT_TRUE(backend->isSoundPlaying("Bg_snd"));
}

TEST_F(TitlePage, ResumeKeepsTheSavedProgressAndStartsInRoomOne) {
    launch(Launch().from(savedGame("in_progress")));
    resumeGame();
    EXPECT_FALSE(active("Title"));
    EXPECT_TRUE(active("Bg1"));
    EXPECT_EQ(Global::current_bg, 1);
    EXPECT_TRUE(Global::code_arr[3]);
    EXPECT_TRUE(Global::seen_arr[5]);
    EXPECT_TRUE(backend->isSoundPlaying("Bg_snd"));
}

}  // namespace
}  // namespace gametest
