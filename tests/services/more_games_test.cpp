// The more-games list as a base of an end-screen component: the list and the icons from a
// local server, one download at a time and in order, the first four games on the four
// buttons, skipped icons, addresses that are opened and those that are not, and the
// end screen's include file with its buttons.
#include "platform/loader/scene_loader.h"
#include "platform/null_backend.h"
#include "platform/ui_button.h"
#include "services/ButtonExtension.h"
#include "services/MoreGamesList.h"
#include "services/ServiceSettings.h"
#include "services/download_address.h"
#include "tests/desktop/http_server_support.h"
#include "tests/services/services_support.h"

namespace {

// The end screen as a test makes it: the list and nothing else; its table names the
// list's operations, as the end screen's own does.
class EndScreenStandIn : public MoreGamesList {
    ENG_COMPONENT(EndScreenStandIn)
};

const eng::ComponentType& EndScreenStandIn::Type() {
    static const eng::ComponentType t = MoreGamesList::describeList(eng::describe<EndScreenStandIn>("GameComplete"));
    return t;
}

}  // namespace

namespace servicestest {
namespace {

using desktop_test::Reply;
using desktop_test::TestHttpServer;
using eng::PlatformKind;

// A scene with the end screen's buttons from the bundled game's include file.
const char* const kEndScreen = R"({
  "camera": {"height": 7.2},
  "root": {"name": "Canvas", "scale": [0.01, 0.01, 1],
    "components": [{"type": "Global", "Canvas": "#root", "web_home": "https://tarvobrennock.example/"}],
    "children": [
      {"name": "services", "components": [{"type": "ServiceSettings"}]},
      {"name": "GameComplete", "components": [{"type": "GameComplete"}],
       "children": [{"include": "services/more_games_buttons.json"}]}
    ]}
})";

std::string gamesJson(int n, const std::string& iconBase) {
    std::string s = "[";
    for (int i = 1; i <= n; ++i)
        s += std::string(i > 1 ? "," : "") + R"({"Gameurl":"https://games.example/game)" + std::to_string(i) +
             R"(","IconUrl":")" + iconBase + "/icon" + std::to_string(i) + R"(.png"})";
    return s + "]";
}

class MoreGames : public ServicesTest {
protected:
    void start(TestHttpServer& server, PlatformKind p = PlatformKind::Web, const std::string& listPath = "/games.json") {
        gametest::Launch how = serving(p, [&](ServiceSettings& s) {
            s.more_games_list = server.url(listPath);
            s.request_timeout = 2;
            s.max_icon_bytes = 50000;
            s.max_icon_side = 256;
        });
        how.scene(kEndScreen).registering([](eng::ComponentRegistry& r) { r.add(EndScreenStandIn::Type()); });
        launch(how);
        slot = at("GameComplete/game1").image()->sprite;
        list = component<EndScreenStandIn>("GameComplete");
        list->GetGames();
        ASSERT_TRUE(runUntil([this] { return list->iconsDone() || logCount("more games: list") + logCount("not a list") > 0; }));
    }
    eng::Sprite icon(int n) { return at("GameComplete/game" + std::to_string(n)).image()->sprite; }
    size_t listeners(int n) {
        auto* l = at("GameComplete/game" + std::to_string(n)).get<ButtonListeners>();
        return l ? l->count() : 0;
    }
    eng::Sprite slot;
    EndScreenStandIn* list = nullptr;
};

std::map<std::string, Reply> iconRoutes(int n) {
    std::map<std::string, Reply> routes;
    for (int i = 1; i <= n; ++i) routes["/icons/icon" + std::to_string(i) + ".png"] = {200, pngOf(64, 64), "image/png"};
    return routes;
}

TEST_F(MoreGames, SixGamesFillFourButtonsInOrder) {
    std::map<std::string, Reply> routes = iconRoutes(6);
    TestHttpServer* self = nullptr;
    TestHttpServer server(routes);
    self = &server;
    routes.clear();
    // The list names the icons on this server.
    TestHttpServer lists({{"/games.json", {200, gamesJson(6, self->url("/icons"))}}});
    start(lists);
    ASSERT_EQ(list->allGames.size(), 6u);
    EXPECT_EQ(server.requested(), (std::vector<std::string>{"/icons/icon1.png", "/icons/icon2.png", "/icons/icon3.png",
                                                          "/icons/icon4.png"}));
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_NE(icon(n), slot);
        EXPECT_EQ(icon(n), list->allGames[size_t(n - 1)].Icon);
        const eng::SpriteInfo* info = engine->assets().sprite(icon(n));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->pivot, (eng::Vec2{0, 0}));
        EXPECT_EQ(info->pixelsPerUnit, 10);
        EXPECT_EQ(listeners(n), 1u);
    }
    EXPECT_FALSE(list->allGames[4].Icon.valid());
    click("GameComplete/game3");
    EXPECT_EQ(pageCallsOf("escapeOpenUrl"), std::vector<std::string>{"escapeOpenUrl(https://games.example/game3)"});
}

TEST_F(MoreGames, AFailingSecondIconLeavesItsButtonAsItWas) {
    TestHttpServer icons({{"/icons/icon1.png", {200, pngOf(64, 64), "image/png"}},
                          {"/icons/icon3.png", {200, pngOf(64, 64), "image/png"}},
                          {"/icons/icon4.png", {200, pngOf(64, 64), "image/png"}}});
    TestHttpServer lists({{"/games.json", {200, gamesJson(4, icons.url("/icons"))}}});
    start(lists);
    EXPECT_EQ(icons.requested().size(), 4u) << "the routine goes on after a failed icon";
    for (int n : {1, 3, 4}) {
        EXPECT_NE(icon(n), slot) << n;
        EXPECT_EQ(listeners(n), 1u) << n;
    }
    EXPECT_EQ(icon(2), slot);
    EXPECT_EQ(listeners(2), 0u);
    click("GameComplete/game2");
    EXPECT_TRUE(pageCallsOf("escapeOpenUrl").empty());
}

TEST_F(MoreGames, IconsThatAreNoPicturesOrTooLargeAreSkipped) {
    TestHttpServer icons({{"/icons/icon1.png", {200, "<html>not found</html>", "text/html"}},
                          {"/icons/icon2.png", {200, pngOf(512, 8), "image/png"}},      // wider than allowed
                          {"/icons/icon3.png", {200, std::string(60000, 'x'), "image/png"}},  // longer than allowed
                          {"/icons/icon4.png", {200, pngOf(100, 100), "image/png"}}});
    TestHttpServer lists({{"/games.json", {200, gamesJson(4, icons.url("/icons"))}}});
    start(lists);
    for (int n : {1, 2, 3}) {
        EXPECT_EQ(icon(n), slot) << n;
        EXPECT_EQ(listeners(n), 0u) << n;
    }
    EXPECT_NE(icon(4), slot);
    EXPECT_EQ(logCount("skipped: is not a picture"), 1);
    EXPECT_EQ(logCount("skipped: is too large"), 1);
    EXPECT_EQ(logCount("skipped: answer longer than 50000 bytes"), 1) << "not received past the icon's limit";
}

TEST_F(MoreGames, AListOfTwoEndsAtTheFirstMissingEntry) {
    TestHttpServer icons(iconRoutes(2));
    TestHttpServer lists({{"/games.json", {200, gamesJson(2, icons.url("/icons"))}}});
    start(lists);
    EXPECT_NE(icon(2), slot);
    EXPECT_EQ(icon(3), slot);
    EXPECT_EQ(icons.requested().size(), 2u);
}

TEST_F(MoreGames, AGameAddressIsOpenedExactlyAsItIsOrNotAtAll) {
    const std::string quoted = "https://games.example/it's?a=1\\');alert(1);('";
    const std::string json = R"x([{"Gameurl":"https://games.example/it's?a=1\\');alert(1);('","IconUrl":"ICON"},)x"
                             R"x({"Gameurl":"javascript:alert(1)","IconUrl":"ICON"},)x"
                             R"x({"Gameurl":"file:///etc/passwd","IconUrl":"ICON"},)x"
                             R"x({"Gameurl":"HTTP://GAMES.EXAMPLE/UPPER","IconUrl":"ICON"}])x";
    TestHttpServer icons(iconRoutes(1));
    std::string list = json;
    for (size_t at; (at = list.find("ICON")) != std::string::npos;) list.replace(at, 4, icons.url("/icons/icon1.png"));
    for (PlatformKind p : {PlatformKind::Web, PlatformKind::Desktop}) {
        SCOPED_TRACE(p == PlatformKind::Web ? "web" : "desktop");
        TestHttpServer lists({{"/games.json", {200, list}}});
        start(lists, p);
        for (int n = 1; n <= 4; ++n) click("GameComplete/game" + std::to_string(n));
        const std::vector<std::string> opened = p == PlatformKind::Web ? pageCallsOf("escapeOpenUrl") : backend->openedUrls();
        const std::string prefix = p == PlatformKind::Web ? "escapeOpenUrl(" : "";
        const std::string suffix = p == PlatformKind::Web ? ")" : "";
        EXPECT_EQ(opened, (std::vector<std::string>{prefix + quoted + suffix, prefix + "HTTP://GAMES.EXAMPLE/UPPER" + suffix}));
        EXPECT_EQ(logCount("not a web address, not opened"), 2);
        if (p == PlatformKind::Web) {
            EXPECT_TRUE(backend->openedUrls().empty()) << "the web build opens through the page";
        }
    }
}

TEST_F(MoreGames, AnAnswerThatIsNoListChangesNothing) {
    for (const char* body : {"<html>error</html>", "{}", R"([{"Gameurl":"https://a.example"}])"}) {
        SCOPED_TRACE(body);
        TestHttpServer lists({{"/games.json", {200, body}}});
        start(lists);
        EXPECT_EQ(logCount("more games: not a list of games"), 1);
        EXPECT_TRUE(list->allGames.empty());
        EXPECT_EQ(icon(1), slot);
    }
    TestHttpServer none({});
    start(none);
    EXPECT_EQ(logCount("more games: list not loaded"), 1);
}

TEST_F(MoreGames, AListLongerThanAListFitsIsNotReceived) {
    const std::string games = gamesJson(4, "https://icons.example");
    std::string padded = games.substr(0, games.size() - 1);
    while (padded.size() <= game::kMaxListAnswerBytes) padded += R"(,{"Gameurl":"https://a.example","IconUrl":"x"})";
    TestHttpServer lists({{"/games.json", {200, padded + "]"}}});
    start(lists);
    EXPECT_EQ(logCount("more games: list not loaded: answer longer than " + std::to_string(game::kMaxListAnswerBytes)), 1);
    EXPECT_TRUE(list->allGames.empty());
}

// The shipped list and its icons are page-relative ("portal/more_games.json"): outside
// the web build they resolve against the settings' download_base, or are not fetched.
TEST_F(MoreGames, PageRelativeAddressesOffTheWebBuildGoToTheDownloadBaseOrNowhere) {
    TestHttpServer site({{"/games/portal/more_games.json", {200, gamesJson(2, "portal/icons")}},
                         {"/games/portal/icons/icon1.png", {200, pngOf(64, 64), "image/png"}},
                         {"/games/portal/icons/icon2.png", {200, pngOf(64, 64), "image/png"}}});
    for (PlatformKind p : {PlatformKind::Desktop, PlatformKind::Web}) {  // a desktop build in either flavour
        SCOPED_TRACE(p == PlatformKind::Web ? "web flavour" : "desktop");
        for (const std::string& base : {std::string(), site.url("/games/end.html")}) {
            SCOPED_TRACE(base);
            const size_t before = site.requested().size();
            gametest::Launch how = serving(p, [&](ServiceSettings& s) {
                s.more_games_list = "portal/more_games.json";
                s.download_base.value = base;
            });
            how.scene(kEndScreen).registering([](eng::ComponentRegistry& r) { r.add(EndScreenStandIn::Type()); });
            launch(how);
            slot = at("GameComplete/game1").image()->sprite;
            list = component<EndScreenStandIn>("GameComplete");
            list->GetGames();
            ASSERT_TRUE(runUntil([this] { return list->iconsDone() || logCount("more games: list") > 0; }));
            const std::vector<std::string> all = site.requested();
            const std::vector<std::string> asked(all.begin() + long(before), all.end());
            for (const auto& url : server().asked) EXPECT_EQ(url.rfind("http", 0), 0u) << "only absolute addresses go out: " << url;
            if (base.empty()) {
                EXPECT_TRUE(asked.empty());
                EXPECT_EQ(logCount("more games: list not loaded: page-relative address portal/more_games.json not fetched"), 1);
                continue;
            }
            EXPECT_EQ(asked, (std::vector<std::string>{"/games/portal/more_games.json", "/games/portal/icons/icon1.png",
                                                       "/games/portal/icons/icon2.png"}));
            EXPECT_NE(icon(2), slot);
        }
    }
}

TEST(DownloadAddress, AReferenceResolvesAsABrowserResolvesALinkOfThePage) {
    struct Case {
        const char* base;
        const char* reference;
        const char* want;
    };
    const Case cases[] = {
        {"https://h.example/games/end.html", "portal/list.json", "https://h.example/games/portal/list.json"},
        {"https://h.example/games/", "portal/list.json", "https://h.example/games/portal/list.json"},
        {"https://h.example", "portal/list.json", "https://h.example/portal/list.json"},
        {"https://h.example/games/end.html?x=1#top", "list.json?v=2", "https://h.example/games/list.json?v=2"},
        {"https://h.example/games/end.html", "/portal/list.json", "https://h.example/portal/list.json"},
        {"https://h.example/games/end.html", "../portal/./list.json", "https://h.example/portal/list.json"},
        {"https://h.example/games/end.html", "../../../list.json", "https://h.example/list.json"},
        {"https://h.example/a/b/", "..", "https://h.example/a/"},
        {"https://h.example:8443/games/end.html", "list.json", "https://h.example:8443/games/list.json"},
        {"https://h.example/games/end.html", "//cdn.example/list.json", "https://cdn.example/list.json"},
    };
    for (const Case& c : cases) EXPECT_EQ(game::resolveAgainst(c.base, c.reference), c.want) << c.base << " + " << c.reference;
}

TEST(DownloadAddress, TheDownloadBaseOfASceneIsAnAbsoluteHttpsAddressOrNothing) {
    struct Case {
        const char* base;
        bool ok;
    };
    for (const Case& c : {Case{"", true}, Case{"https://h.example/games/", true}, Case{"HTTPS://h.example", true},
                          Case{"http://h.example/games/", false}, Case{"portal/", false}, Case{"https://", false},
                          Case{"https:///games", false}, Case{"https://h.example/a b", false}, Case{"file:///etc/", false}}) {
        SCOPED_TRACE(c.base);
        eng::NullBackend backend;
        eng::Engine e(backend);
        e.registry().add(ServiceSettings::Type());
        const std::string scene = std::string(R"({"root": {"components": [{"type": "ServiceSettings", "download_base": ")") +
                                  c.base + R"("}]}})";
        const eng::LoadResult r = eng::loadSceneFromString(e, scene, "/content");
        EXPECT_EQ(r.ok(), c.ok) << r.report();
        if (!c.ok) {
            EXPECT_NE(r.report().find("ServiceSettings.download_base: expected an absolute https address"), std::string::npos)
                << r.report();
        }
    }
}

TEST_F(MoreGames, ASlowListTimesOut) {
    TestHttpServer lists({{"/games.json", {200, gamesJson(4, "icons"), "application/json", 30}}});
    start(lists);
    EXPECT_EQ(logCount("timed out after 2 s"), 1);
    EXPECT_TRUE(list->allGames.empty());
}

TEST_F(MoreGames, TheMakersPagesOpenFromTheirButtons) {
    TestHttpServer none({});
    start(none);
    click("GameComplete/more_games");
    click("GameComplete/social");
    EXPECT_EQ(pageCallsOf("escapeOpenUrl"),
              (std::vector<std::string>{"escapeOpenUrl(https://tarvobrennock.example/)",
                                        "escapeOpenUrl(" + ServiceSettings::of(*list).social_page + ")"}));
}

TEST_F(MoreGames, TheMakersPagesThatAreNoWebAddressesAreNotOpened) {
    TestHttpServer none({});
    for (PlatformKind p : {PlatformKind::Web, PlatformKind::Desktop}) {
        SCOPED_TRACE(p == PlatformKind::Web ? "web" : "desktop");
        start(none, p);
        global->web_home = "/usr/bin/xterm";
        component<ServiceSettings>("services")->social_page = "file:///etc/passwd";
        click("GameComplete/more_games");
        click("GameComplete/social");
        EXPECT_TRUE(pageCallsOf("escapeOpenUrl").empty());
        EXPECT_TRUE(backend->openedUrls().empty());
        EXPECT_EQ(logCount("not a web address, not opened"), 2);
    }
}

TEST(ButtonExtension, AListenerGetsTheValueCapturedWhenItWasAdded) {
    eng::NullBackend backend;
    eng::Engine e(backend);
    eng::GameObject b = e.scene().create("button");
    e.scene().start();
    std::vector<int> got;
    for (int i = 0; i < 3; ++i) ButtonExtension::AddEventListener<int>(b, i * 10, [&got](int v) { got.push_back(v); });
    ASSERT_NE(b.get<ButtonListeners>(), nullptr);
    b.get<ButtonListeners>()->click();
    EXPECT_EQ(got, (std::vector<int>{0, 10, 20}));
}

}  // namespace
}  // namespace servicestest
