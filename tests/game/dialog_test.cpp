// The in-game dialog service and the dialogs of EMP_Script: the exit dialog on the Escape
// key, buttons shown by their labels, presses blocked below an open dialog, and the title
// buttons' click binding.
#include "services/EMP_Script.h"
#include "services/NativeDialog.h"
#include "tests/game/game_support.h"

namespace gametest {
namespace {

class Dialogs : public GameTest {
protected:
    void SetUp() override { launch(); }
    NativeDialog& dialog() { return *component<NativeDialog>("Dialog"); }
    std::string label(const char* button) { return at(std::string("Dialog/") + button + "/label").text()->text; }
};

TEST_F(Dialogs, EscapeOpensTheExitDialogAndNoClosesIt) {
    key(eng::Key::Escape);
    ASSERT_TRUE(active("Dialog"));
    EXPECT_EQ(at("Dialog/title").text()->text, "Exit Game");
    EXPECT_EQ(at("Dialog/message").text()->text, "Do you really want to exit?");
    EXPECT_TRUE(active("Dialog/accept"));
    EXPECT_EQ(label("accept"), "Yes");
    EXPECT_FALSE(active("Dialog/neutral"));  // its label is empty
    EXPECT_TRUE(active("Dialog/decline"));
    EXPECT_EQ(label("decline"), "No");

    click("Dialog/decline");
    EXPECT_FALSE(active("Dialog"));
    EXPECT_FALSE(engine->quitRequested());
    EXPECT_TRUE(active("Title"));
}

TEST_F(Dialogs, YesQuits) {
    newGame();
    key(eng::Key::Escape);
    click("Dialog/accept");
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_TRUE(backend->quitRequested());
}

TEST_F(Dialogs, NothingBelowAnOpenDialogTakesThePointer) {
    newGame();
    key(eng::Key::Escape);
    click("inventory/right_arw");
    click("Bg1/clok1");
    EXPECT_EQ(Global::current_bg, 1);
    EXPECT_FALSE(Global::zoom);
    click("Dialog/decline");
    click("inventory/right_arw");
    EXPECT_NE(Global::current_bg, 1);
}

TEST_F(Dialogs, ButtonsAreShownByTheirLabels) {
    struct Case {
        std::vector<std::string> labels;  // one: an information dialog; three: a choice
    };
    const char* const names[] = {"accept", "neutral", "decline"};
    for (const Case& c : {Case{{"Ok"}}, Case{{"Watch", "", "No, thanks"}}, Case{{"Rate app", "later", "No, thanks"}},
                          Case{{"", "", "Close"}}}) {
        SCOPED_TRACE(c.labels.front());
        if (c.labels.size() == 1)
            dialog().ShowInfo("Sorry", "one button", {c.labels[0], {}});
        else
            dialog().ShowChoice("Title", "three buttons", {c.labels[0], {}}, {c.labels[1], {}}, {c.labels[2], {}});
        EXPECT_TRUE(dialog().IsOpen());
        for (size_t i = 0; i < 3; ++i) {
            const bool shown = i < c.labels.size() && !c.labels[i].empty();
            EXPECT_EQ(active(std::string("Dialog/") + names[i]), shown) << names[i];
            if (shown) {
                EXPECT_EQ(label(names[i]), c.labels[i]);
            }
        }
    }
}

TEST_F(Dialogs, APressClosesTheDialogAndRunsItsButtonsAction) {
    std::vector<std::string> ran;
    auto note = [&ran](std::string s) { return [&ran, s] { ran.push_back(s); }; };
    dialog().ShowChoice("Title", "m", {"A", note("a")}, {"B", note("b")}, {"C", note("c")});
    click("Dialog/neutral");
    EXPECT_EQ(ran, std::vector<std::string>{"b"});
    EXPECT_FALSE(dialog().IsOpen());

    // An action may open the next dialog: it stays open.
    dialog().ShowInfo("First", "m", {"Next", [this] { dialog().ShowInfo("Second", "m", {"Ok", {}}); }});
    click("Dialog/accept");
    EXPECT_TRUE(dialog().IsOpen());
    EXPECT_EQ(at("Dialog/title").text()->text, "Second");
}

TEST_F(Dialogs, AReleaseAwayFromTheButtonDoesNotPressIt) {
    key(eng::Key::Escape);
    press("Dialog/accept");
    engine->input().setPointer({640, 700});
    engine->input().releasePointer();
    frames(2);
    EXPECT_TRUE(dialog().IsOpen());
    EXPECT_FALSE(engine->quitRequested());
}

TEST_F(Dialogs, TheRatingDialogOpensTheStorePage) {
    launch(Launch().on(eng::PlatformKind::Android));
    auto* emp = component<EMP_Script>("EMP_Script");
    emp->Rating_Game();
    EXPECT_EQ(at("Dialog/title").text()->text, "Like this game?");
    EXPECT_EQ(label("neutral"), "later");
    click("Dialog/accept");
    ASSERT_EQ(backend->openedUrls().size(), 1u);
    EXPECT_EQ(backend->openedUrls()[0], emp->store_address + "/store/apps/details?id=" + emp->application_id);
}

class TitleButtons : public GameTest {};

TEST_F(TitleButtons, AReleaseAwayFromTheButtonDoesNotClickIt) {
    launch();
    press("Title/Play_Page/Play");
    engine->input().setPointer({640, 40});
    engine->input().releasePointer();
    frames(2);
    EXPECT_FALSE(active("Title/inst"));
    EXPECT_TRUE(active("Title/Play_Page"));
}

TEST_F(TitleButtons, ABindingToAMissingOperationIsLogged) {
    launch(Launch().scene(R"({
        "camera": {"height": 7.2},
        "root": {"name": "Canvas", "scale": [0.01, 0.01, 1], "components": [{"type": "Global", "Canvas": "#root"}],
          "children": [{"name": "button", "collider": {"size": [100, 50]},
                        "components": [{"type": "UiButton", "target": "#root", "component": "Global", "operation": "fly"}]}]}
    })"));
    click("button");
    EXPECT_EQ(logCount("button button: no operation Global.fly on #root"), 1);
}

}  // namespace
}  // namespace gametest
