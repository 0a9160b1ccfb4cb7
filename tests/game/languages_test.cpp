// The language the game shows: the system's at first, the settings menu's entry changes it at
// once (every text on screen, no restart) and keeps the choice in the settings file beside the
// save, whose bytes the choice leaves as they are; a language asked for from outside wins over
// the kept one; a settings file that does not read is ignored and replaced at the next choice.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "state/savefile/save_file.h"
#include "state/settings_file.h"
#include "tests/game/game_support.h"

namespace gametest {
namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The bundled game with a small fixture language, "eo", beside English alone (the bundled
// game's other tables left out, so that the menu's order is English, then "eo"): a few of its
// texts, the rest falling back to English.
class Languages : public GameTest {
protected:
    static void SetUpTestSuite() {
        folder_ = new savetest::TempDir();
        fs::copy(contentDir(), folder_->path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        for (const auto& table : fs::directory_iterator(folder_->file("lang")))
            if (table.path().filename() != "en.json") fs::remove(table.path());
        std::ofstream(folder_->file("lang/eo.json"))
            << R"({"language.name": "Esperanto", "language.short": "EO", "title.play": "Ludi", "hints.panel.next": "Plia helpo",
                   "ui.hints.count": "Helpo {n} el {total}"})";
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    void start(Launch how = {}) {
        launch(how.folder(folder_->path()));
        click("Title/Play_Page/Play");
        click("Title/inst/Start");
        wait(0.3);
    }
    void openMenu() {
        click("Menu/setting_btn");
        wait(0.35);
    }
    void pressLanguage() {
        click("Menu/Language");
        wait(0.35);
    }
    std::string text(std::string_view path) const { return at(path).text()->text; }
    std::string settingsPath() const { return save::settingsFilePath(data.path(), Global::game_name); }

    static inline savetest::TempDir* folder_ = nullptr;
};

TEST_F(Languages, TheMenuEntryShowsTheNextLanguageAtOnceAndKeepsIt) {
    start();
    openMenu();
    EXPECT_EQ(text("Menu/Language/label"), "EN");
    click("Menu/Hint");
    wait(0.35);
    ASSERT_TRUE(active("hints/panel"));
    EXPECT_EQ(text("hints/panel/title"), "Hint 1 of 3");
    const std::string hint = text("hints/panel/text");
    click("hints/panel/close");  // the panel covers the menu
    wait(0.35);

    pressLanguage();
    EXPECT_EQ(engine->texts().language(), "eo");
    // Shown and hidden texts alike, those set by code with their numbers, and English where
    // the table has none.
    EXPECT_EQ(text("Menu/Language/label"), "EO");
    EXPECT_TRUE(active("inventory/caption"));
    EXPECT_EQ(text("inventory/caption/label"), "Esperanto");
    EXPECT_EQ(text("hints/panel/title"), "Helpo 1 el 3");
    EXPECT_EQ(text("hints/panel/more/label"), "Plia helpo");
    EXPECT_EQ(text("hints/panel/text"), hint);
    EXPECT_EQ(text("Title/Play_Page/Play/label"), "Ludi");
    const auto kept = save::readSettings(settingsPath());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->language, "eo");

    pressLanguage();  // past the last table, back to the first
    EXPECT_EQ(text("Menu/Language/label"), "EN");
    EXPECT_EQ(text("inventory/caption/label"), "English");
    EXPECT_EQ(text("hints/panel/title"), "Hint 1 of 3");
    EXPECT_EQ(save::readSettings(settingsPath())->language, "en");
}

TEST_F(Languages, TheSaveFileIsTheSameWithAndWithoutAChoice) {
    std::string withChoice, without;
    for (bool choose : {true, false}) {
        fs::remove_all(data.path());
        fs::create_directories(data.path());
        start(Launch().seeded(7));
        openMenu();
        if (choose) pressLanguage();
        click("Menu/sfx_sound");  // a release the menu saves after, either way
        wait(0.35);
        (choose ? withChoice : without) = readAll(global->saveFilePath());
        EXPECT_EQ(fs::exists(settingsPath()), choose);
    }
    ASSERT_FALSE(without.empty());
    EXPECT_EQ(withChoice, without);
}

TEST_F(Languages, TheKeptChoiceComesBackUnlessAnotherIsAskedFor) {
    ASSERT_FALSE(save::writeSettings(save::settingsFilePath(data.path(), "Tarvo_Brennock_Escape_Game"), {"eo"}));
    const struct {
        const char* what;
        Launch how;
        std::string shown;
    } cases[] = {
        {"kept", Launch(), "eo"},
        {"kept, over the system's", Launch().systemIn({"fr-FR", "en-GB"}), "eo"},
        {"asked for (--lang, the page's lang parameter)", Launch().askingFor("en"), "en"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        launch(Launch(c.how).folder(folder_->path()));
        EXPECT_EQ(engine->texts().language(), c.shown);
        EXPECT_EQ(text("Title/Play_Page/Play/label"), c.shown == "eo" ? "Ludi" : "Play");
    }
}

TEST_F(Languages, TheSystemsLanguageWithoutAKeptChoice) {
    const struct {
        std::vector<std::string> system;
        std::string shown;
    } cases[] = {{{"eo"}, "eo"}, {{"eo-XX", "en"}, "eo"}, {{"ja-JP", "eo"}, "eo"}, {{"ja-JP"}, "en"}, {{}, "en"}};
    for (const auto& c : cases) {
        launch(Launch().systemIn(c.system).folder(folder_->path()));
        EXPECT_EQ(engine->texts().language(), c.shown) << (c.system.empty() ? "" : c.system[0]);
    }
}

TEST_F(Languages, ASettingsFileThatDoesNotReadIsIgnoredAndReplaced) {
    for (const char* damaged : {"{\"language\": 3}", "not json", "{\"language\": \"e o\"}", ""}) {
        SCOPED_TRACE(damaged);
        fs::remove_all(data.path());
        fs::create_directories(data.path());
        std::ofstream(save::settingsFilePath(data.path(), "Tarvo_Brennock_Escape_Game")) << damaged;
        start(Launch().systemIn({"eo"}));
        EXPECT_EQ(engine->texts().language(), "eo") << "the system's, as without a file";
        EXPECT_EQ(logCount("ignored: not a settings file"), 1);
        openMenu();
        pressLanguage();
        EXPECT_EQ(save::readSettings(settingsPath())->language, "en");
    }
}

}  // namespace
}  // namespace gametest
