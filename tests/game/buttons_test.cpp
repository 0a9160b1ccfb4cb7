// The settings menu and the generic buttons: the menu's slide and its 0.3 s gates, the
// switches, the walkthrough entry per platform, one generic button at a time, the menu
// blocking them, the links, the sound button, number-lock wheels and opening addresses.
#include "scenes/Click_fun.h"
#include "scenes/Hints.h"
#include "scenes/Menu_Script.h"
#include "scenes/view_navigation.h"
#include "services/web_links.h"
#include "services/NativeDialog.h"
#include "tests/game/game_support.h"

namespace gametest {
namespace {

using eng::PlatformKind;

class Menu : public GameTest {
protected:
    void SetUp() override { launch(); }
    void start() {
        newGame();
        wait(0.2);
    }
    float menuX() { return at("Menu").localPosition().x; }
    // The addresses handed to the page since call number `from` (saves call the page too).
    std::vector<std::string> pageOpens(size_t from = 0) {
        std::vector<std::string> out;
        const auto& calls = backend->pageCalls();
        for (size_t i = from; i < calls.size(); ++i)
            if (calls[i].rfind("escapeOpenUrl(", 0) == 0) out.push_back(calls[i]);
        return out;
    }
    // Press and release, then `seconds` of frames counted from the release.
    void tap(std::string_view path, double seconds = 0) {
        press(path);
        release(path);
        wait(seconds);
    }
    // The menu's entries; the walkthrough is one only where there is a walkthrough (web, phone).
    bool entriesShown() {
        const bool walkthrough = engine->platform() != PlatformKind::Desktop;
        return active("Menu/Walkthrough") == walkthrough && active("Menu/Hint") && active("Menu/sfx_sound") &&
               active("Menu/bg_sound") && active("Menu/Language");
    }
};

TEST_F(Menu, OpensAndClosesOverThreeTenthsOfASecond) {
    start();
    ASSERT_FLOAT_EQ(menuX(), 639);
    ASSERT_FALSE(entriesShown());
    const int clicks = soundCount("Clk_snd");
    tap("Menu/setting_btn");
    EXPECT_EQ(soundCount("Clk_snd"), clicks + 1);
    EXPECT_TRUE(Global::menu_open);
    EXPECT_TRUE(entriesShown());
    EXPECT_TRUE(active("Menu/setting_btn/close"));
    EXPECT_FALSE(active("Menu/setting_btn/on"));
    wait(0.15);
    EXPECT_GT(menuX(), Menu_Script::menu_open_x);
    EXPECT_LT(menuX(), 639);
    wait(0.2);
    EXPECT_FLOAT_EQ(menuX(), Menu_Script::menu_open_x);

    tap("Menu/setting_btn", 0.25);
    EXPECT_TRUE(Global::menu_open);  // still open while the panel slides out
    EXPECT_TRUE(entriesShown());
    EXPECT_TRUE(active("Menu/setting_btn/on"));
    EXPECT_FALSE(active("Menu/setting_btn/close"));
    wait(0.1);
    EXPECT_FALSE(Global::menu_open);
    EXPECT_FALSE(entriesShown());
    EXPECT_FLOAT_EQ(menuX(), 639);
}

TEST_F(Menu, InputStaysClosedForThreeTenthsAfterAnEntry) {
    start();
    tap("Menu/setting_btn", 0.35);
    tap("Menu/sfx_sound");
    ASSERT_FALSE(Global::vfx_sound);
    EXPECT_FALSE(Global::mouse_enabled);
    wait(0.25);
    tap("Menu/sfx_sound");  // too early: ignored
    EXPECT_FALSE(Global::vfx_sound);
    wait(0.1);
    EXPECT_TRUE(Global::mouse_enabled);
    tap("Menu/sfx_sound");
    EXPECT_TRUE(Global::vfx_sound);
}

TEST_F(Menu, EveryAcceptedEntrySaves) {
    launch(Launch().on(PlatformKind::Web));
    start();
    tap("Menu/setting_btn", 0.35);
    for (const char* entry : {"Menu/sfx_sound", "Menu/bg_sound", "Menu/Walkthrough", "Menu/setting_btn"}) {
        removeSaveFile();
        tap(entry, 0.35);
        EXPECT_TRUE(saveFileExists()) << entry;
    }
}

TEST_F(Menu, EffectsOffLeaveTheMusicOn) {
    start();
    ASSERT_TRUE(backend->isSoundPlaying("Bg_snd"));
    tap("Menu/setting_btn", 0.35);
    tap("Menu/sfx_sound", 0.35);
    EXPECT_FALSE(Global::vfx_sound);
    EXPECT_TRUE(active("Menu/sfx_sound/off"));
    EXPECT_FALSE(active("Menu/sfx_sound/on"));
    EXPECT_TRUE(backend->isSoundPlaying("Bg_snd"));
    const int clicks = soundCount("Clk_snd");
    tap("Menu/setting_btn", 0.35);  // the settings button's click is an effect too
    EXPECT_EQ(soundCount("Clk_snd"), clicks);
    click("inventory/right_arw");
    EXPECT_EQ(soundCount("Bgmove_snd"), 0);
    EXPECT_TRUE(backend->isSoundPlaying("Bg_snd"));

    wait(0.35);
    tap("Menu/setting_btn", 0.35);
    tap("Menu/sfx_sound", 0.35);
    EXPECT_TRUE(Global::vfx_sound);
    EXPECT_TRUE(active("Menu/sfx_sound/on"));
}

TEST_F(Menu, MusicOffStopsOnlyTheMusic) {
    start();
    tap("Menu/setting_btn", 0.35);
    global->Play_Sound("Dooropen_snd");
    tap("Menu/bg_sound");
    EXPECT_FALSE(backend->isSoundPlaying("Bg_snd"));
    EXPECT_TRUE(backend->isSoundPlaying("Dooropen_snd"));
    EXPECT_TRUE(Global::vfx_sound);
    EXPECT_TRUE(active("Menu/bg_sound/off"));
    EXPECT_FALSE(active("Menu/bg_sound/on"));
    wait(0.35);
    tap("Menu/bg_sound");
    EXPECT_TRUE(backend->isSoundPlaying("Bg_snd"));
    EXPECT_TRUE(active("Menu/bg_sound/on"));
}

TEST_F(Menu, TheWalkthroughEntryPerPlatform) {
    struct Case {
        PlatformKind platform;
        bool pageCall, dialog;
    };
    // On the desktop there is no walkthrough to show: the entry stays hidden in the open menu.
    launch();
    start();
    tap("Menu/setting_btn", 0.35);
    EXPECT_TRUE(entriesShown());
    EXPECT_FALSE(active("Menu/Walkthrough"));
    for (const Case& c : {Case{PlatformKind::Web, true, false}, Case{PlatformKind::Android, false, true}}) {
        SCOPED_TRACE(static_cast<int>(c.platform));
        launch(Launch().on(c.platform));
        start();
        tap("Menu/setting_btn", 0.35);
        EXPECT_TRUE(entriesShown());
        const size_t calls = backend->pageCalls().size();
        press("Menu/Walkthrough");
        wait(0.12);
        EXPECT_NEAR(at("Menu/Walkthrough").localScale().x, 0.9f, 1e-4);  // the one entry that shrinks
        release("Menu/Walkthrough");
        EXPECT_EQ(pageOpens(calls), c.pageCall ? std::vector<std::string>{"escapeOpenUrl(" + global->walkthrough + ")"}
                                               : std::vector<std::string>{});
        EXPECT_EQ(active("Dialog"), c.dialog);
        if (c.dialog) {
            EXPECT_EQ(at("Dialog/title").text()->text, "Need Help");
            click("Dialog/accept");
            ASSERT_FALSE(backend->openedUrls().empty());
            EXPECT_EQ(backend->openedUrls().back(), "https://" + global->youtube);
        } else {
            EXPECT_TRUE(backend->openedUrls().empty());
        }
    }
}

TEST_F(Menu, TheHintEntryOnEveryBuildGivesThePlacesHintsOneAtATime) {
    for (const PlatformKind platform : {PlatformKind::Desktop, PlatformKind::Web, PlatformKind::Android}) {
        SCOPED_TRACE(static_cast<int>(platform));
        launch(Launch().on(platform));
        start();
        tap("Menu/setting_btn", 0.35);
        ASSERT_TRUE(entriesShown());
        // Every entry lies left of the inventory column, the walkthrough's too where it shows.
        const char* last = platform == PlatformKind::Desktop ? "Menu/Language" : "Menu/Walkthrough";
        EXPECT_LT(at(last).spriteBounds().max.x, at("inventory/column").spriteBounds().min.x);
        // The store banner (shown on the web page and the desktop) stays clear of a close-up's
        // close button, and the open tray, which covers its right end, is drawn above it.
        if (active("inventory/Android_banner")) {
            EXPECT_GT(at("inventory/Android_banner").spriteBounds().min.x, at("zoom_container/zoom_close").spriteBounds().max.x);
            for (const char* part : {"inventory/Android_banner", "inventory/Android_banner/label", "inventory/Android_banner/close"}) {
                const eng::GameObject o = at(part);
                const int order = o.sprite() ? o.sprite()->sortingOrder : o.text()->sortingOrder;
                EXPECT_LT(order, at("Menu/tray").sprite()->sortingOrder) << part;
            }
        }

        const Hints* hall = at("hints/panel").get<Hint_Panel>()->hints_for(at("Bg1"));
        ASSERT_NE(hall, nullptr);
        ASSERT_EQ(hall->hints.size(), 3u);
        tap("Menu/Hint", 0.35);
        ASSERT_TRUE(active("hints/panel"));
        EXPECT_EQ(at("hints/panel/title").text()->text, "Hint 1 of 3");
        EXPECT_EQ(at("hints/panel/text").text()->text, engine->texts().resolve(hall->hints[0].key));
        for (size_t i = 1; i < 3; ++i) {
            EXPECT_TRUE(active("hints/panel/more"));
            click("hints/panel/more");
            EXPECT_EQ(at("hints/panel/text").text()->text, engine->texts().resolve(hall->hints[i].key));
        }
        EXPECT_FALSE(active("hints/panel/more"));  // the answer was the last
        click("hints/panel/close");
        EXPECT_FALSE(active("hints/panel"));
    }
}

TEST_F(Menu, AViewsHintsAreItsOwnAndAViewWithoutHintsSaysSo) {
    start();
    click("Bg1/clok1");
    wait(0.35);
    ASSERT_TRUE(Global::zoom);
    ASSERT_TRUE(active("Menu/setting_btn"));  // the menu stays out over the view
    tap("Menu/setting_btn", 0.35);
    tap("Menu/Hint", 0.35);
    const Hint_Panel& panel = *at("hints/panel").get<Hint_Panel>();
    const Hints* clock = panel.hints_for(at("zoom_container/zoom1"));
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(at("hints/panel/text").text()->text, engine->texts().resolve(clock->hints[0].key));
    EXPECT_EQ(panel.given(at("Bg1")), 0);  // the room's are untouched
    click("hints/panel/close");
    tap("Menu/setting_btn", 0.35);

    // The star chart is a clue: no hints of its own.
    wait(0.35);
    ASSERT_EQ(game::go_to_room(*global, 3, 10), "");
    ASSERT_EQ(panel.hints_for(at("zoom_container/zoom10")), nullptr);
    tap("Menu/setting_btn", 0.35);
    tap("Menu/Hint", 0.35);
    EXPECT_EQ(at("hints/panel/title").text()->text, "Hints");
    EXPECT_EQ(at("hints/panel/text").text()->text, engine->texts().resolve(panel.none_text.key));
    EXPECT_FALSE(active("hints/panel/more"));
}

class Buttons : public Menu {};

TEST_F(Buttons, PressingWhileTheMenuIsOpenShowsTheGlowAndNothingElse) {
    start();
    tap("Menu/setting_btn", 0.35);
    const int clicks = soundCount("Clk_snd");
    press("inventory/i_btn/ipanel_down");
    EXPECT_TRUE(active("inventory/i_btn/ipanel_down/glow"));
    release("inventory/i_btn/ipanel_down");
    EXPECT_FALSE(active("inventory/i_btn/ipanel_down/glow"));
    EXPECT_EQ(soundCount("Clk_snd"), clicks);
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_EQ(Click_fun::clk_enable, 0);
}

TEST_F(Buttons, OneGenericButtonAtATime) {
    start();
    const int clicks = soundCount("Clk_snd");
    click("inventory/i_btn/ipanel_down");
    EXPECT_EQ(soundCount("Clk_snd"), clicks + 1);
    EXPECT_FALSE(Global::mouse_enabled);
    click("inventory/i_btn/ipanel_up");  // within 0.2 s of the release: ignored
    EXPECT_EQ(soundCount("Clk_snd"), clicks + 1);
    wait(0.2);
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_EQ(Click_fun::clk_enable, 0);
    click("inventory/i_btn/ipanel_up");
    EXPECT_EQ(soundCount("Clk_snd"), clicks + 2);
}

TEST_F(Buttons, PressedButtonsShrinkAndTheScrollButtonsComeBackAtOnce) {
    start();
    const eng::GameObject down = at("inventory/i_btn/ipanel_down");
    press("inventory/i_btn/ipanel_down");
    EXPECT_TRUE(active("inventory/i_btn/ipanel_down/glow"));
    wait(0.12);
    EXPECT_NEAR(down.localScale().x, 0.9f, 1e-4);
    EXPECT_NEAR(down.localScale().y, 0.9f, 1e-4);
    release("inventory/i_btn/ipanel_down");
    EXPECT_EQ(down.localScale(), (eng::Vec3{1, 1, 1}));
    EXPECT_FALSE(active("inventory/i_btn/ipanel_down/glow"));
    wait(0.12);
    EXPECT_EQ(down.localScale(), (eng::Vec3{1, 1, 1}));
}

TEST_F(Buttons, EveryAcceptedReleaseSaves) {
    launch(Launch().on(PlatformKind::Web));  // where the store link is shown
    start();
    for (const char* button : {"inventory/i_btn/ipanel_down", "inventory/Web_logo", "inventory/Android_link"}) {
        removeSaveFile();
        click(button);
        EXPECT_TRUE(saveFileExists()) << button;
        wait(0.2);
    }
    click("Bg1/clok1");
    removeSaveFile();
    click("zoom_container/zoom_close");
    EXPECT_TRUE(saveFileExists());
}

TEST_F(Buttons, TheLinksOpenTheirAddresses) {
    struct Case {
        PlatformKind platform;
        bool throughPage;
    };
    for (const Case& c : {Case{PlatformKind::Desktop, false}, Case{PlatformKind::Web, true}}) {
        SCOPED_TRACE(static_cast<int>(c.platform));
        launch(Launch().on(c.platform));
        start();
        click("inventory/Web_logo");
        wait(0.2);
        // The phone store link is shown on the web page only (the phone is the store's).
        ASSERT_EQ(active("inventory/Android_link"), c.throughPage);
        if (c.throughPage) click("inventory/Android_link");
        const std::vector<std::string> want = c.throughPage ? std::vector<std::string>{global->web_home, global->android}
                                                            : std::vector<std::string>{global->web_home};
        if (c.throughPage) {
            EXPECT_EQ(pageOpens(), (std::vector<std::string>{"escapeOpenUrl(" + want[0] + ")", "escapeOpenUrl(" + want[1] + ")"}));
            EXPECT_TRUE(backend->openedUrls().empty());
        } else {
            EXPECT_EQ(backend->openedUrls(), want);
        }
    }
}

// The scene's addresses are opened only when they are web addresses, whatever the button:
// a program, a file or an address without a host goes nowhere and leaves a line in the log.
TEST_F(Buttons, TheLinksOpenNothingThatIsNoWebAddress) {
    for (PlatformKind p : {PlatformKind::Desktop, PlatformKind::Web}) {
        SCOPED_TRACE(static_cast<int>(p));
        launch(Launch().on(p).before([](eng::Engine& e) {
            Global* g = e.scene().root().get<Global>();
            ASSERT_NE(g, nullptr);
            g->web_home = "/usr/bin/xterm";
            g->android = "file:///etc/passwd";
            g->walkthrough = "https:///";
        }));
        start();
        click("inventory/Web_logo");
        wait(0.2);
        int refused = 1;
        if (p == PlatformKind::Web) {
            click("inventory/Android_link");
            wait(0.2);
            tap("Menu/setting_btn", 0.35);
            tap("Menu/Walkthrough", 0.35);
            refused = 3;
        }
        EXPECT_TRUE(pageOpens().empty());
        EXPECT_TRUE(backend->openedUrls().empty());
        EXPECT_EQ(logCount("not a web address, not opened"), refused);
    }
}

// The web build hands the address to the page as a value: quotes and script tags in it
// stay characters of the address, and nothing is run as script text.
TEST_F(Buttons, AnAddressIsHandedOverAsAValue) {
    const std::string hostile = "https://games.example/?q=');alert(document.cookie);('</script><script>alert(1)</script>\"";
    launch(Launch().on(PlatformKind::Web));
    const size_t calls = backend->pageCalls().size();
    game::openInNewTab(*engine, hostile);
    ASSERT_EQ(backend->pageCalls().size(), calls + 1);
    EXPECT_EQ(backend->pageCalls().back(), "escapeOpenUrl(" + hostile + ")");
    EXPECT_TRUE(backend->openedUrls().empty());

    launch(Launch().on(PlatformKind::Desktop));
    game::openInNewTab(*engine, hostile);
    EXPECT_EQ(backend->openedUrls(), std::vector<std::string>{hostile});
}

TEST_F(Buttons, TheSoundButtonPausesEverything) {
    click("Title/sound");
    EXPECT_TRUE(engine->audioPaused());
    EXPECT_TRUE(backend->audioPaused());
    EXPECT_TRUE(active("Title/sound/off"));
    wait(0.2);
    click("Title/sound");
    EXPECT_FALSE(engine->audioPaused());
    EXPECT_FALSE(active("Title/sound/off"));
}

TEST_F(Buttons, TheMusicStaysSilentThroughThePause) {
    click("Title/sound");
    wait(0.2);
    newGame();
    EXPECT_EQ(soundCount("Bg_snd"), 1);  // started, but nothing is heard
    EXPECT_TRUE(backend->audioPaused());
}

// A number lock on the wheel's parent: it gets the released wheel; wheels do not shrink.
class TestLock : public eng::Component, public WheelLock {
    ENG_COMPONENT(TestLock)
public:
    void click_fun(eng::GameObject wheel) override { clicked.push_back(wheel.name()); }
    std::vector<std::string> clicked;
};
const eng::ComponentType& TestLock::Type() {
    static const eng::ComponentType t = eng::describe<TestLock>("NumberLock").castsTo<WheelLock>();
    return t;
}

TEST_F(Buttons, NumberLockWheelsReportToTheirLock) {
    launch(Launch().scene(R"({
        "camera": {"height": 7.2},
        "root": {"name": "Canvas", "scale": [0.01, 0.01, 1], "components": [{"type": "Global", "Canvas": "#root"}],
          "children": [{"name": "lock", "components": [{"type": "NumberLock"}], "children": [
            {"name": "wheel1", "position": [-100, 0], "collider": {"size": [80, 120]}, "components": [{"type": "Click_fun"}]},
            {"name": "wheel2", "position": [100, 0], "collider": {"size": [80, 120]}, "components": [{"type": "Click_fun"}]}]}]}
    })").registering([](eng::ComponentRegistry& r) { r.add(TestLock::Type()); }));
    const TestLock* lock = component<TestLock>("lock");
    press("lock/wheel2");
    wait(0.12);
    EXPECT_EQ(at("lock/wheel2").localScale(), (eng::Vec3{1, 1, 1}));
    release("lock/wheel2");
    wait(0.2);
    click("lock/wheel1");
    EXPECT_EQ(lock->clicked, (std::vector<std::string>{"wheel2", "wheel1"}));
}

}  // namespace
}  // namespace gametest
